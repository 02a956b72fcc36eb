#include "platform/core/AsideName.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zor {
namespace {

namespace fs = std::filesystem;

// A folder as the move sees it: the names taken, and a name whose move fails.
struct Folder {
    std::set<fs::path> taken;
    fs::path failing;
    std::vector<fs::path> tried;

    AsideMove move(const fs::path& to)
    {
        tried.push_back(to);
        if (to == failing)
            return AsideMove::Failed;
        return taken.insert(to).second ? AsideMove::Moved : AsideMove::NameTaken;
    }
};

TEST(AsideName, TakesTheFirstFreeNameAndNeverOneThatIsTaken)
{
    const struct {
        const char* name;
        std::set<fs::path> taken;
        fs::path failing;
        std::optional<fs::path> went;
    } cases[] = {
        {"nothing there", {}, {}, "d/Zam.bad"},
        {"the first name taken", {"d/Zam.bad"}, {}, "d/Zam.bad.2"},
        {"a gap is filled", {"d/Zam.bad", "d/Zam.bad.3"}, {}, "d/Zam.bad.2"},
        {"two taken", {"d/Zam.bad", "d/Zam.bad.2"}, {}, "d/Zam.bad.3"},
        {"the move fails", {}, "d/Zam.bad", std::nullopt},
        {"the move fails at the second name", {"d/Zam.bad"}, "d/Zam.bad.2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder{c.taken, c.failing, {}};
        const auto went = moveToNameAside("d/Zam", ".bad", [&](const fs::path& to) { return folder.move(to); });
        EXPECT_EQ(went, c.went);
        // It stops at the first move that did something.
        ASSERT_FALSE(folder.tried.empty());
        for (std::size_t i = 0; i + 1 < folder.tried.size(); ++i)
            EXPECT_TRUE(c.taken.contains(folder.tried[i])) << folder.tried[i];
    }
}

// A folder full of the file's names: the names run out, each tried once.
TEST(AsideName, GivesUpWhenEveryNameIsTaken)
{
    std::set<fs::path> tried;
    const auto went = moveToNameAside("Bud.dat", ".unreadable", [&](const fs::path& to) {
        EXPECT_TRUE(tried.insert(to).second) << "tried again: " << to;
        return AsideMove::NameTaken;
    });
    EXPECT_FALSE(went);
    EXPECT_GT(tried.size(), 100u);
    EXPECT_TRUE(tried.contains("Bud.dat.unreadable.100"));
}

} // namespace
} // namespace zor
