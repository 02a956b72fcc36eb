#include "platform/core/SettingsStore.h"

#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

using namespace zor;

namespace {

TEST(StoreSession, ResolvesAbsoluteAndRelativePaths)
{
    struct Case {
        std::string current; // opened first; empty for none
        std::string path;
        std::string resolved;
    };
    const Case cases[] = {
        {"", "\\Software\\Brisvale", "\\Software\\Brisvale"},
        {"", "Software\\Brisvale", "\\Software\\Brisvale"},       // relative to the root
        {"", "Software\\\\Brisvale\\\\", "\\Software\\Brisvale"}, // doubled and trailing separators
        {"", "\\\\Software\\", "\\Software"},
        {"\\Software\\Brisvale", "Quillon", "\\Software\\Brisvale\\Quillon"},
        {"\\Software\\Brisvale", "Quillon\\Dates\\", "\\Software\\Brisvale\\Quillon\\Dates"},
        {"\\Software\\Brisvale", "\\Other", "\\Other"},
        {"\\Software\\Brisvale", "", "\\Software\\Brisvale"},
        {"", "\\", "\\"},
    };
    for (const Case& c : cases) {
        fakes::MemoryStore store;
        StoreSession session(store);
        if (!c.current.empty()) {
            ASSERT_TRUE(session.openKey(c.current, true));
        }
        EXPECT_EQ(session.resolve(c.path), c.resolved) << c.current << " + " << c.path;
    }
}

TEST(StoreSession, RelativeOpenStartsFromTheKeyOpenedLast)
{
    fakes::MemoryStore store;
    StoreSession session(store);
    EXPECT_FALSE(session.hasCurrentKey());

    ASSERT_TRUE(session.openKey("Software\\Brisvale\\", true));
    EXPECT_EQ(session.currentPath(), "\\Software\\Brisvale");
    ASSERT_TRUE(session.openKey("Quillon", true));
    EXPECT_EQ(session.currentPath(), "\\Software\\Brisvale\\Quillon");
    ASSERT_TRUE(session.openKey("Dates", true));
    EXPECT_EQ(session.currentPath(), "\\Software\\Brisvale\\Quillon\\Dates");
    EXPECT_TRUE(store.hasKey("\\Software\\Brisvale\\Quillon\\Dates"));

    // A failed open keeps the key that was current.
    EXPECT_FALSE(session.openKey("Missing", false));
    EXPECT_EQ(session.currentPath(), "\\Software\\Brisvale\\Quillon\\Dates");

    // The path-less operations act on the current key.
    ASSERT_TRUE(session.setText("item1", "/a.txt"));
    EXPECT_EQ(store.value("\\Software\\Brisvale\\Quillon\\Dates", "item1")->data, "/a.txt");
    EXPECT_EQ(session.valueCount(), 1u);
    session.deleteValue("item1");
    EXPECT_EQ(session.valueCount(), 0u);

    session.closeKey();
    EXPECT_FALSE(session.hasCurrentKey());
    ASSERT_TRUE(session.openKey("Software", false));
    EXPECT_EQ(session.currentPath(), "\\Software");
}

} // namespace
