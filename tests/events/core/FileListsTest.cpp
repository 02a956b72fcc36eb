#include "events/core/FileLists.h"

#include "platform/core/AppError.h"
#include "platform/fakes/MemoryStore.h"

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
