#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

using namespace zor;
using Strings = std::vector<std::string>;

namespace {

TEST(MemoryStore, KeysValuesAndLog)
{
    fakes::MemoryStore store;
    store.putText("Software\\Set", "up", "x"); // set-up: neither logged nor counted
    EXPECT_TRUE(store.log.empty());
    EXPECT_EQ(store.writes, 0);

    EXPECT_TRUE(store.openKey("\\Software\\Brisvale\\Quillon", true)); // makes two keys
    EXPECT_FALSE(store.openKey("\\Software\\Missing", false));
    EXPECT_TRUE(store.openKey("\\SOFTWARE\\brisvale", false));
    EXPECT_EQ(store.keys(), (Strings{"\\Software", "\\Software\\Set", "\\Software\\Brisvale",
                                     "\\Software\\Brisvale\\Quillon"}));

    EXPECT_TRUE(store.setText("\\Software\\Brisvale\\Quillon", "b", "1"));
    EXPECT_TRUE(store.setText("\\Software\\Brisvale\\Quillon", "a", "2"));
    EXPECT_TRUE(store.setText("\\software\\brisvale\\quillon", "B", "3")); // keeps its place and spelling
    EXPECT_EQ(store.valueNames("\\Software\\Brisvale\\Quillon"), (Strings{"b", "a"}));
    EXPECT_EQ(store.value("\\Software\\Brisvale\\Quillon", "b")->data, "3");
    store.deleteValue("\\Software\\Brisvale\\Quillon", "A");
    store.deleteValue("\\Software\\Brisvale\\Quillon", "none"); // no change, not counted
    EXPECT_EQ(store.valueNames("\\Software\\Brisvale\\Quillon"), Strings{"b"});

    EXPECT_EQ(store.log, (Strings{
                             "open \\Software\\Brisvale\\Quillon create",
                             "open \\Software\\Missing nocreate",
                             "open \\SOFTWARE\\brisvale nocreate",
                             "set \\Software\\Brisvale\\Quillon b=1",
                             "set \\Software\\Brisvale\\Quillon a=2",
                             "set \\software\\brisvale\\quillon B=3",
                             "delete \\Software\\Brisvale\\Quillon A",
                             "delete \\Software\\Brisvale\\Quillon none",
                         }));
    EXPECT_EQ(store.writes, 2 + 3 + 1);
}

TEST(MemoryStore, OrderedFailures)
{
    fakes::MemoryStore store;
    store.failCreateKey("\\Software\\Bad");
    store.failSetValue("Color");

    EXPECT_FALSE(store.openKey("\\software\\bad", true));
    EXPECT_FALSE(store.openKey("\\Software\\Bad\\Child", true)); // needs the failing parent
    EXPECT_FALSE(store.setText("\\Software\\Bad", "x", "1"));
    EXPECT_TRUE(store.keys().empty()); // no parent made half way
    EXPECT_FALSE(store.setText("\\Software\\Good", "color", "red"));
    EXPECT_FALSE(store.value("\\Software\\Good", "color").has_value());
    EXPECT_EQ(store.writes, 0);

    // Set-up ignores the failures, and an existing key opens.
    store.putText("\\Software\\Bad", "x", "1");
    EXPECT_TRUE(store.openKey("\\Software\\Bad", true));
    EXPECT_TRUE(store.setText("\\Software\\Bad", "y", "2"));
    EXPECT_EQ(store.log.size(), 6u);
    EXPECT_EQ(store.log.back(), "set \\Software\\Bad y=2");
}

TEST(MemoryStore, ABatchIsMadeWholeOrNotAtAll)
{
    fakes::MemoryStore store;
    store.putText("\\Software\\List", "item1", "/old.txt");
    store.failSetValue("bad");
    store.failCreateKey("\\Software\\Locked");

    const auto failing = [](const std::string& last) {
        StoreBatch b;
        b.createKey("\\Software\\Made").deleteValue("\\Software\\List", "item1");
        b.setText("\\Software\\List", "item1", "/new.txt").setBytes("\\Software\\List", "item2", "/caf\xE9");
        if (last == "value")
            b.setText("\\Software\\List", "bad", "x");
        else
            b.createKey("\\Software\\Locked");
        return b;
    };
    for (const std::string last : {"value", "key"}) {
        SCOPED_TRACE(last);
        EXPECT_EQ(store.apply(failing(last)).failedAt, std::optional<std::size_t>(4));
        EXPECT_EQ(store.keys(), (Strings{"\\Software", "\\Software\\List"}));
        EXPECT_EQ(store.valueNames("\\Software\\List"), Strings{"item1"});
        EXPECT_EQ(store.value("\\Software\\List", "item1")->data, "/old.txt");
        EXPECT_EQ(store.writes, 0);
        EXPECT_EQ(store.batches, 0);
    }

    StoreBatch whole;
    whole.createKey("\\Software\\Made").deleteValue("\\Software\\List", "item1");
    whole.setText("\\Software\\List", "item1", "/new.txt").setBytes("\\Software\\List", "item2", "/caf\xE9");
    store.log.clear();
    ASSERT_TRUE(store.apply(whole).ok());
    EXPECT_EQ(store.log, (Strings{"batch 4", "create \\Software\\Made", "delete \\Software\\List item1",
                                  "set \\Software\\List item1=/new.txt", "set \\Software\\List item2=/caf\xE9"}));
    EXPECT_EQ(store.batches, 1);
    // Bytes that are not UTF-8 read as Windows-1251, the bytes kept beside.
    const StoredValue v = *store.value("\\Software\\List", "item2");
    EXPECT_EQ(v.data, "/cafй");
    EXPECT_EQ(storedBytes(v), "/caf\xE9");
}

} // namespace
