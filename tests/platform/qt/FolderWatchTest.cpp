#include "platform/qt/FolderWatch.h"

#include "platform/core/TextFile.h"
#include "tests/support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace zor {
namespace {

// Every way a file of the folder changes is told: a save that renames over
// the file, a write in place of a watched file (also of one that a save had
// replaced since the watch began), a removal, another file made; each on a
// watch of its own, so that nothing of one change counts for the next. A
// folder that is not there is no watch.
TEST(FolderWatch, TellsEveryWayAFileOfTheFolderChanges)
{
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "Bud.dat";
    const auto save = [&] { writeFileAtomically(file, "saved"); };
    const auto appendInPlace = [&] { std::ofstream(file, std::ios::app) << "more"; };
    struct Case {
        const char* name;
        std::function<void(FolderWatch&)> change;
    } const cases[] = {
        {"saved by a rename", [&](FolderWatch&) { save(); }},
        {"written in place", [&](FolderWatch&) { appendInPlace(); }},
        {"written in place after a save",
         [&](FolderWatch& watch) {
             int seen = 0;
             const auto c = QObject::connect(&watch, &FolderWatch::changed, [&] { ++seen; });
             save();
             ASSERT_TRUE(QTest::qWaitFor([&] { return seen > 0; }, 3000));
             QObject::disconnect(c);
             appendInPlace();
         }},
        {"removed", [&](FolderWatch&) { std::filesystem::remove(file); }},
        {"another file made", [&](FolderWatch&) { std::ofstream(dir.path() / "Zam") << "note"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save();
        FolderWatch watch(dir.path(), {QStringLiteral("Bud.dat")});
        ASSERT_TRUE(watch.watching());
        c.change(watch);
        int changes = 0;
        QObject::connect(&watch, &FolderWatch::changed, [&] { ++changes; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 3000));
    }

    EXPECT_FALSE(FolderWatch(dir.path() / "absent", {}).watching());
}

} // namespace
} // namespace zor
