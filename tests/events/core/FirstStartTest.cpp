#include "events/core/FirstStart.h"

#include "events/core/FileLists.h"
#include "platform/core/NoticingStore.h"
#include "settings/file/RegFileStore.h"
#include "settings/file/SettingsFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

using namespace zor;
using zor::events::FileList;
namespace fs = std::filesystem;

namespace {

const std::string DatesKey = "\\Software\\Brisvale\\Quillon\\Dates";
const std::string BirthdaysKey = "\\Software\\Brisvale\\Quillon\\Birthdays";

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(userDir);
        test::writeAll(userDir / "Dates.txt", "  08.03 sample\r\n");
        test::writeAll(userDir / "Birthdays.txt", "01.01 sample\r\n");
    }

    std::vector<std::string> copy(const char* name) const { return {(userDir / name).string()}; }

    test::TempDir dir{"zor-firststart"};
    fs::path userDir = dir / "data" / "zoryanka";
};

TEST_F(FirstStartTest, NewStoreListsTheUsersCopiesOfTheSamples)
{
    fakes::MemoryStore store;
    ASSERT_TRUE(events::listSamplesAtFirstStart(store, true, userDir));
    EXPECT_EQ(events::readFileList(store, FileList::Dates), copy("Dates.txt"));
    EXPECT_EQ(events::readFileList(store, FileList::Birthdays), copy("Birthdays.txt"));
    EXPECT_EQ(store.valueNames(DatesKey), std::vector<std::string>{"item1"});
    EXPECT_EQ(store.valueNames(BirthdaysKey), std::vector<std::string>{"item1"});
}

TEST_F(FirstStartTest, AnyOtherStartWritesNothing)
{
    const struct {
        const char* what;
        bool storeIsNew;
        const char* existingKey; // nullptr: none
    } cases[] = {
        {"a settings file exists", false, nullptr},
        {"the dates list exists, empty", true, "\\Software\\Brisvale\\Quillon\\Dates"},
        {"the birthdays list exists, empty", true, "\\Software\\Brisvale\\Quillon\\Birthdays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::MemoryStore store;
        if (c.existingKey)
            store.openKey(c.existingKey, true);
        const int writesBefore = store.writes;
        EXPECT_FALSE(events::listSamplesAtFirstStart(store, c.storeIsNew, userDir));
        EXPECT_EQ(store.writes, writesBefore);
        EXPECT_TRUE(events::readFileList(store, FileList::Dates).empty());
        EXPECT_TRUE(events::readFileList(store, FileList::Birthdays).empty());
    }
}

TEST_F(FirstStartTest, OnlyCopiesThatAreThereAreListed)
{
    fs::remove(userDir / "Dates.txt");
    fakes::MemoryStore store;
    ASSERT_TRUE(events::listSamplesAtFirstStart(store, true, userDir));
    // The dates list exists, empty, so that a later start leaves it so.
    EXPECT_TRUE(store.hasKey(DatesKey));
    EXPECT_TRUE(store.valueNames(DatesKey).empty());
    EXPECT_EQ(events::readFileList(store, FileList::Birthdays), copy("Birthdays.txt"));

    // Neither copy: nothing is written, and a later start may list them.
    fs::remove(userDir / "Birthdays.txt");
    fakes::MemoryStore empty;
    EXPECT_FALSE(events::listSamplesAtFirstStart(empty, true, userDir));
    EXPECT_EQ(empty.writes, 0);
}

TEST_F(FirstStartTest, StoreThatCannotBeWrittenIsLetBe)
{
    fakes::MemoryStore store;
    store.failSetValue("item1");
    EXPECT_FALSE(events::listSamplesAtFirstStart(store, true, userDir));
    EXPECT_TRUE(events::readFileList(store, FileList::Birthdays).empty());
}

#ifndef _WIN32
// The settings file as the program keeps it on Linux: the samples are listed
// at the start without one, never again once the user emptied the lists, and
// never when the file was there before.
TEST_F(FirstStartTest, SettingsFileDecidesAcrossStarts)
{
    test::EnvGuard config("XDG_CONFIG_HOME");
    config.set((dir / "config").string());
    const fs::path file = dir / "config" / "zoryanka" / "settings.reg";
    ASSERT_EQ(settingsFilePath(), file);

    ASSERT_TRUE(settings::settingsStoreIsNew());
    {
        settings::RegFileStore store(file);
        EXPECT_TRUE(events::listSamplesAtFirstStart(store, settings::settingsStoreIsNew(), userDir));
    }
    ASSERT_FALSE(settings::settingsStoreIsNew());
    {
        settings::RegFileStore store(file);
        EXPECT_EQ(events::readFileList(store, FileList::Dates), copy("Dates.txt"));
        EXPECT_EQ(events::readFileList(store, FileList::Birthdays), copy("Birthdays.txt"));
        // The user takes both samples off the lists.
        events::writeFileList(store, FileList::Dates, 1, {});
        events::writeFileList(store, FileList::Birthdays, 1, {});
    }
    for (int start = 0; start < 2; ++start) {
        settings::RegFileStore store(file);
        EXPECT_FALSE(events::listSamplesAtFirstStart(store, settings::settingsStoreIsNew(), userDir));
        EXPECT_TRUE(events::readFileList(store, FileList::Dates).empty());
        EXPECT_TRUE(events::readFileList(store, FileList::Birthdays).empty());
    }

    // A settings file of an earlier start with preferences only.
    fs::remove(file);
    test::writeAll(file, "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n\"days\"=\"20\"\r\n");
    settings::RegFileStore store(file);
    EXPECT_FALSE(events::listSamplesAtFirstStart(store, settings::settingsStoreIsNew(), userDir));
    EXPECT_TRUE(events::readFileList(store, FileList::Dates).empty());
}
#endif

} // namespace
