// The start-up load and the event lists' reading against the real settings
// file: they read it and never write it, whatever it holds.

#include "Recorders.h"

#include "events/core/FileLists.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"
#include "settings/core/SettingsOps.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"

#include <gtest/gtest.h>

namespace zor::settings {
namespace {

using Names = std::vector<std::string>;

struct FileState {
    std::string bytes;
    FileIdentity identity; // the file itself, its size and times
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const std::filesystem::path& p)
{
    return {test::readAll(p), identifyFile(p)};
}

struct StartUp : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / "zoryanka" / "settings.reg";
    RegFileStore store{file};
    fakes::FakeAutostart autostart;
    fakes::FakeAlarmServices alarmServices;
    Services services{store, autostart, alarmServices, "/opt/zoryanka/bin/zoryanka", "/opt/zoryanka/bin",
                      "/opt/zoryanka/bin"};
    recorders::CallLog calls;
    recorders::RecordingControls controls{calls};
    recorders::RecordingMain window{calls};
    AppSettings settings;

    // What start-up does with the store: the load, then the re-read of both lists.
    Names startUp(RegFileStore& with)
    {
        const Services s{with, autostart, services.alarms, services.executable, services.dataDir, services.collections};
        window.lookAhead = 0;
        loadSettings(settings, controls, window, s);
        Names paths = events::readFileList(with, events::FileList::Dates);
        for (const std::string& p : events::readFileList(with, events::FileList::Birthdays))
            paths.push_back(p);
        return paths;
    }
};

TEST_F(StartUp, LoadAndListsWriteNothing)
{
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
    struct Case {
        const char* label;
        std::string content;
        std::int32_t days;
        Names paths;
    };
    const Case cases[] = {
        {"our own file",
         head + "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n\"days\"=\"5\"\r\n\"Color\"=\"clRed\"\r\n\r\n"
                "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n\"item1\"=\"/d/a.txt\"\r\n",
         5, {"/d/a.txt"}},
        {"comments, a line not understood, a value of another type",
         head + "; by hand\r\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon]\r\n\"days\"=\"9\"\r\nnonsense\r\n"
                "\"Extra\"=hex(7):41,00,00,00,00,00\r\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Birthdays]\r\n"
                "\"item1\"=\"/b/\xc4\xf0\xf3\xe7\xfc\xff.txt\"\r\n",
         9, {"/b/Друзья.txt"}},
        {"only a vendor key", head + "[HKEY_CURRENT_USER\\Software\\Brisvale]\r\n", 20, {}},
        {"no text at all", std::string("\x1f\x8b\x08\x00\x00\x00", 6), 20, {}},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(file.parent_path());
        test::writeAll(file, c.content);
        const FileState before = stateOf(file);
        RegFileStore fresh(file);
        EXPECT_EQ(startUp(fresh), c.paths) << c.label;
        EXPECT_EQ(settings.days, c.days) << c.label;
        EXPECT_EQ(stateOf(file), before) << c.label;
        EXPECT_EQ(test::listDir(file.parent_path()), Names{"settings.reg"}) << c.label;
    }
}

TEST_F(StartUp, WithNoFileNothingIsMadeUntilTheFirstSave)
{
    EXPECT_TRUE(startUp(store).empty());
    EXPECT_EQ(settings.days, 20);
    EXPECT_FALSE(std::filesystem::exists(dir / "zoryanka"));

    saveSettings(settings, controls, window, services);
    EXPECT_EQ(store.valueNames(AppKey), (Names{"Color", "FontColor", "FontName", "FontSize", "FontBold",
                                               "FontItalik", "NoClose", "NoImen", "days", "Notify", "ShowMissed"}));
    EXPECT_EQ(RegFileStore(file).value(AppKey, "days")->data, "20");
}

} // namespace
} // namespace zor::settings
