#include "events/core/FileLists.h"

#include "platform/core/AppError.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

using namespace zor;
using zor::events::FileList;

namespace {

const std::string DatesKey = "\\Software\\Brisvale\\Quillon\\Dates";

TEST(FileLists, MissingListIsEmptyAndCreatesOnlyTheApplicationKey)
{
    fakes::MemoryStore store;
    EXPECT_TRUE(events::readFileList(store, FileList::Dates).empty());
    EXPECT_TRUE(store.hasKey("\\Software\\Brisvale\\Quillon"));
    EXPECT_FALSE(store.hasKey(DatesKey));
}

TEST(FileLists, ValuesComeInStoredOrderWhateverTheirNames)
{
    fakes::MemoryStore store;
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i) {
        const std::string path = "/home/u/events" + std::to_string(i) + ".txt";
        store.putText(DatesKey, "item" + std::to_string(i), path);
        expected.push_back(path);
    }
    store.putText(DatesKey, "other", "/extra.txt");
    expected.push_back("/extra.txt");
    store.put(DatesKey, "plain", {ValueType::ExpandText, "$HOME/x.txt", 0});
    expected.push_back("$HOME/x.txt"); // never expanded
    store.putText(DatesKey, "cut", std::string("/a.txt\0garbage", 14));
    expected.push_back("/a.txt");

    EXPECT_EQ(events::readFileList(store, FileList::Dates), expected);
    EXPECT_TRUE(events::readFileList(store, FileList::Birthdays).empty());
}

TEST(FileLists, ValueOfAnotherTypeStopsTheReading)
{
    fakes::MemoryStore store;
    store.putText(DatesKey, "item1", "/a.txt");
    store.put(DatesKey, "item2", {ValueType::WholeNumber, {}, 5});
    try {
        events::readFileList(store, FileList::Dates);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'item2'");
    }
}

} // namespace

namespace {

const std::string BirthKey = "\\Software\\Brisvale\\Quillon\\Birthdays";

std::vector<std::pair<std::string, std::string>> textValues(fakes::MemoryStore& store, const std::string& key)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : store.valueNames(key))
        out.emplace_back(name, store.value(key, name)->data);
    return out;
}

using Values = std::vector<std::pair<std::string, std::string>>;

TEST(FileListWrite, WritesItemsInOrderAndRemovesTheStoredOnes)
{
    fakes::MemoryStore store;
    store.putText(DatesKey, "item1", "/old1.txt");
    store.putText(DatesKey, "item2", "/old2.txt");
    store.putText(DatesKey, "item3", "/old3.txt");
    store.putText(DatesKey, "mine", "/kept.txt"); // another name not named as read stays
    store.putText(BirthKey, "item1", "/b.txt");

    events::writeFileList(store, FileList::Dates, 4, {"/a.txt", "/b.txt"});
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"mine", "/kept.txt"}, {"item1", "/a.txt"}, {"item2", "/b.txt"}}));
    EXPECT_EQ(textValues(store, BirthKey), (Values{{"item1", "/b.txt"}}));
}

TEST(FileListWrite, AnEmptyListLeavesTheKeyWithoutValues)
{
    fakes::MemoryStore store;
    events::writeFileList(store, FileList::Birthdays, 0, {});
    EXPECT_TRUE(store.hasKey(BirthKey));
    EXPECT_TRUE(store.valueNames(BirthKey).empty());
    EXPECT_FALSE(store.hasKey(DatesKey));
}

TEST(FileListWrite, FailuresNameTheKeyOrTheValueAndChangeNothing)
{
    fakes::MemoryStore keyFails;
    keyFails.failCreateKey(DatesKey);
    try {
        events::writeFileList(keyFails, FileList::Dates, 0, {"/a.txt"});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Failed to create key \\Software\\Brisvale\\Quillon\\Dates");
    }
    EXPECT_FALSE(keyFails.hasKey(DatesKey));

    // The list is one change of the store: a failed value leaves it as it was.
    fakes::MemoryStore valueFails;
    valueFails.putText(DatesKey, "item1", "/old1.txt");
    valueFails.putText(DatesKey, "item2", "/old2.txt");
    valueFails.failSetValue("item2");
    try {
        events::writeFileList(valueFails, FileList::Dates, 2, {"/a.txt", "/b.txt", "/c.txt"});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'item2'");
    }
    EXPECT_EQ(textValues(valueFails, DatesKey), (Values{{"item1", "/old1.txt"}, {"item2", "/old2.txt"}}));
    EXPECT_EQ(valueFails.batches, 0);
}

TEST(FileListWrite, AValueOfAnotherTypeInTheMiddleLosesNothing)
{
    fakes::MemoryStore store;
    store.putText(DatesKey, "item1", "/a.txt");
    store.put(DatesKey, "item2", {ValueType::WholeNumber, {}, 5});
    store.putText(DatesKey, "item3", "/c.txt");

    const events::StoredFileList read = events::readFileListPassingOver(store, FileList::Dates);
    EXPECT_EQ(read.paths, (std::vector<std::string>{"/a.txt", "/c.txt"}));
    EXPECT_EQ(read.skipped, (std::vector<std::string>{"item2"}));
    EXPECT_EQ(read.storedCount, 3u);

    events::writeFileList(store, FileList::Dates, read.storedCount, read.paths, read.skipped);
    ASSERT_EQ(store.valueNames(DatesKey), (std::vector<std::string>{"item2", "item1", "item3"}));
    EXPECT_EQ(store.value(DatesKey, "item2")->type, ValueType::WholeNumber);
    EXPECT_EQ(store.value(DatesKey, "item1")->data, "/a.txt");
    EXPECT_EQ(store.value(DatesKey, "item3")->data, "/c.txt");
}

// Every value the reading took as an entry goes at the rewrite, whatever its
// name, so that a second rewrite lists nothing twice; a value passed over for
// its type stays and its number is skipped.
TEST(FileListWrite, EveryValueReadAsAnEntryGoesAndAPassedOverOneStays)
{
    fakes::MemoryStore store;
    store.putText(DatesKey, "mine", "/m.txt");
    store.putText(DatesKey, "item1", "/a.txt");
    store.put(DatesKey, "item2", {ValueType::WholeNumber, {}, 5});
    store.putText(DatesKey, "Other", "/o.txt");

    const events::StoredFileList read = events::readFileListPassingOver(store, FileList::Dates);
    EXPECT_EQ(read.paths, (std::vector<std::string>{"/m.txt", "/a.txt", "/o.txt"}));
    EXPECT_EQ(read.names, (std::vector<std::string>{"mine", "item1", "Other"}));
    std::vector<std::string> paths = read.paths;
    paths.push_back("/new.txt");
    events::writeFileList(store, FileList::Dates, read.storedCount, paths, read.skipped, read.names);
    const Values written{{"item2", ""}, {"item1", "/m.txt"}, {"item3", "/a.txt"}, {"item4", "/o.txt"},
                         {"item5", "/new.txt"}};
    EXPECT_EQ(textValues(store, DatesKey), written);
    EXPECT_EQ(store.value(DatesKey, "item2")->type, ValueType::WholeNumber);

    const events::StoredFileList again = events::readFileListPassingOver(store, FileList::Dates);
    EXPECT_EQ(again.paths, paths);
    events::writeFileList(store, FileList::Dates, again.storedCount, again.paths, again.skipped, again.names);
    EXPECT_EQ(textValues(store, DatesKey), written);
}

} // namespace

namespace {

// Lists come in the order of their numbers whatever the order of the store;
// other names keep their stored places.
TEST(FileLists, EntriesComeInTheOrderOfTheirNumbers)
{
    struct Case {
        const char* what;
        std::vector<std::string> stored; // value names in stored order; each holds "/" + its name
        std::vector<std::string> read;   // the names whose paths come back, in order
    };
    const Case cases[] = {
        {"an export sorted by name",
         {"item1", "item10", "item11", "item2", "item3", "item4", "item5", "item6", "item7", "item8", "item9"},
         {"item1", "item2", "item3", "item4", "item5", "item6", "item7", "item8", "item9", "item10", "item11"}},
        {"other names in their places", {"item3", "mine", "item1", "item2"}, {"item1", "mine", "item2", "item3"}},
        {"letter case ignored, leading zeros not numbers",
         {"ITEM2", "item02", "Item1", "item", "itemx"},
         {"Item1", "item02", "ITEM2", "item", "itemx"}},
        {"a gap and a number past 64 bits",
         {"item99999999999999999999", "item7", "item3"},
         {"item99999999999999999999", "item3", "item7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::MemoryStore store;
        for (const std::string& name : c.stored)
            store.putText(DatesKey, name, "/" + name);
        std::vector<std::string> expected;
        for (const std::string& name : c.read)
            expected.push_back("/" + name);
        EXPECT_EQ(events::readFileList(store, FileList::Dates), expected);
        const events::StoredFileList shown = events::readFileListPassingOver(store, FileList::Dates);
        EXPECT_EQ(shown.paths, expected);
        EXPECT_EQ(shown.storedCount, c.stored.size());
    }
}

// A rewrite removes every numbered entry, not only those up to the count
// read, so a gap (as a hand removal leaves it) never doubles an entry, and
// an export sorted by name is written back in the order of its numbers.
TEST(FileListWrite, EveryNumberedEntryGoesWhateverTheGaps)
{
    fakes::MemoryStore store;
    store.putText(DatesKey, "item1", "/a.txt");
    store.putText(DatesKey, "item10", "/j.txt");
    store.putText(DatesKey, "item3", "/c.txt");
    store.put(DatesKey, "item7", {ValueType::WholeNumber, {}, 5});
    store.putText(DatesKey, "Item40", "/far.txt");

    const std::vector<std::string> paths{"/a.txt", "/c.txt", "/j.txt", "/far.txt"};
    const Values written{{"item7", ""}, {"item1", "/a.txt"}, {"item2", "/c.txt"}, {"item3", "/j.txt"},
                         {"item4", "/far.txt"}};
    const events::StoredFileList shown = events::readFileListPassingOver(store, FileList::Dates);
    EXPECT_EQ(shown.paths, paths);
    events::writeFileList(store, FileList::Dates, shown.storedCount, shown.paths, shown.skipped);
    EXPECT_EQ(textValues(store, DatesKey), written);

    // Closing again without changes leaves the same list.
    const events::StoredFileList again = events::readFileListPassingOver(store, FileList::Dates);
    EXPECT_EQ(again.paths, paths);
    events::writeFileList(store, FileList::Dates, again.storedCount, again.paths, again.skipped);
    EXPECT_EQ(textValues(store, DatesKey), written);
}

} // namespace
