// The include arrows of the whole tree, and the check itself on a small tree
// of its own where each forbidden arrow is drawn once beside allowed ones.
#include "tests/layout/IncludeRules.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace zor::layout {
namespace {

TEST(IncludeRules, TheTreeHasNoForbiddenArrow)
{
    const std::vector<Breach> breaches = breachesUnder(ZOR_SOURCE_ROOT);
    EXPECT_TRUE(breaches.empty()) << describe(breaches);
}

TEST(IncludeRules, TheTreeIsReadAtAll)
{
    // A wrong root or a reader that finds nothing would pass the test above.
    const std::vector<Include> found = includesOf(ZOR_SOURCE_ROOT, "platform/qt/QtSoundPlayer.cpp");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].target, "platform/qt/QtSoundPlayer.h");
    EXPECT_EQ(found[0].line, 1);
}

struct Case {
    const char* file;
    const char* include; // the directive as written
    bool allowed;
};

const Case cases[] = {
    // Cores: their own subsystem and platform/core, no Qt, no system.
    {"events/core/A.cpp", "#include \"events/ui/EventsU.h\"", false},
    {"settings/core/A.h", "#include <QString>", false},
    {"platform/core/A.cpp", "#  include <QtCore/qglobal.h>", false},
    {"text/core/A.cpp", "#include \"events/core/structU.h\"", false},
    {"alarms/core/A.cpp", "#include \"settings/core/Settings.h\"", false},
    {"events/core/A.cpp", "#include <unistd.h>", false},
    {"alarms/core/A.cpp", "#include <sys/stat.h>", false},
    {"settings/core/A.cpp", "#include \"platform/linux/XdgAutostart.h\"", false},
    {"events/core/A.cpp", "#include \"platform/qt/Text.h\"", false},
    {"alarms/core/A.cpp", "#include \"widgets/PaneText.h\"", false},
    // Windows: no other window, no system's code, no system header.
    {"events/ui/A.cpp", "#include \"alarms/ui/BudU.h\"", false},
    {"events/ui/A.cpp", "#include \"platform/linux/RegFileStore.h\"", false},
    {"text/ui/A.cpp", "#include \"app/MainU.h\"", false},
    {"alarms/ui/A.cpp", "#include <fcntl.h>", false},
    // app/ beyond the wiring: no system's code, no test code.
    {"app/MainU.cpp", "#include \"tests/support/fakes/FakeClock.h\"", false},
    {"app/AppMain.cpp", "#include \"platform/linux/LogindPower.h\"", false},
    {"app/A.cpp", "#include <QDBusConnection>", false},
    // widgets/: platform/core and platform/qt only.
    {"widgets/A.cpp", "#include \"events/core/structU.h\"", false},
    {"cli/A.cpp", "#include <QString>", false},
    {"cli/A.cpp", "#include \"events/ui/DatBirthU.h\"", false},
    {"cli/A.cpp", "#include \"platform/qt/Text.h\"", false},
    {"cli/A.cpp", "#include \"platform/linux/XdgConfig.h\"", false},
    {"widgets/A.cpp", "#include \"app/AppIcon.h\"", false},
    {"widgets/A.cpp", "#include \"platform/linux/Descriptor.h\"", false},
    // The platform: no subsystem, no widgets, no system in the portable layers.
    {"platform/qt/A.cpp", "#include \"alarms/core/Alarm.h\"", false},
    {"platform/linux/A.cpp", "#include \"app/MainU.h\"", false},
    {"platform/linux/A.cpp", "#include \"widgets/LinePane.h\"", false},
    {"platform/linux/A.cpp", "#include \"platform/windows/Run.h\"", false},
    {"platform/windows/A.cpp", "#include \"platform/linux/XdgConfig.h\"", false},
    {"platform/windows/A.cpp", "#include \"events/core/structU.h\"", false},
    {"platform/qt/A.cpp", "#include \"platform/windows/Foreground.h\"", false},
    {"app/TrayApp.cpp", "#include \"platform/windows/Foreground.h\"", false},
    {"platform/core/A.cpp", "#include <windows.h>", false},
    {"widgets/A.cpp", "#include <shlobj.h>", false},
    {"platform/core/A.cpp", "#include \"platform/qt/Boxes.h\"", false},
    {"platform/core/A.cpp", "#include \"platform/linux/RegFileStore.h\"", false},
    {"platform/qt/A.cpp", "#include \"platform/linux/CanberraSound.h\"", false},
    {"platform/qt/A.cpp", "#include \"widgets/DateField.h\"", false},
    {"platform/qt/A.cpp", "#include \"tests/support/fakes/FakeSound.h\"", false},
    {"platform/qt/A.cpp", "#include <QtDBus/QDBusConnection>", false},
    {"platform/qt/A.cpp", "#include <X11/Xlib.h>", false},
    {"platform/core/A.cpp", "#include <unistd.h>", false},
    {"platform/qt/A.h", "#include <sys/types.h>", false},
    {"platform/qt/A.cpp", "#include <poll.h>", false},
    {"platform/core/A.cpp", "#include <stdint.h>", false},
    // A part the rules do not know, or a path in none.
    {"tools/A.cpp", "#include <vector>", false},
    {"events/A.cpp", "#include <vector>", false},
    {"events/ui/A.cpp", "#include \"build/test/Gen.h\"", false},
    // Allowed: each part's own and what it builds on, the C++ library, Qt
    // outside the cores, everything in the wiring, the systems and the tests.
    {"events/core/A.cpp", "#include \"events/core/structU.h\"", true},
    {"events/core/A.cpp", "#include \"platform/core/TextFile.h\"", true},
    {"settings/core/A.cpp", "#include \"settings/file/RegDocument.h\"", true},
    {"events/ui/A.cpp", "#include <QWidget>", true},
    {"events/ui/A.cpp", "#include \"settings/core/Settings.h\"", true},
    {"events/ui/A.cpp", "#include \"widgets/LinePane.h\"", true},
    {"events/ui/A.cpp", "#include \"ui_DatEdt.h\"", true},
    {"alarms/ui/A.cpp", "#include \"platform/qt/Boxes.h\"", true},
    {"widgets/A.cpp", "#include \"platform/qt/Text.h\"", true},
    {"cli/A.cpp", "#include \"events/core/Scans.h\"", true},
    {"cli/A.cpp", "#include \"settings/file/SettingsFile.h\"", true},
    {"cli/A.cpp", "#include \"cli/ListRun.h\"", true},
    {"widgets/A.cpp", "#include \"widgets/PaneText.h\"", true},
    {"platform/core/A.cpp", "#include <csignal>", true},
    {"platform/core/A.cpp", "#include <filesystem>", true},
    {"platform/qt/A.cpp", "#include <QObject>", true},
    {"platform/qt/A.cpp", "#include \"platform/core/Sound.h\"", true},
    {"platform/linux/A.cpp", "#include <sys/socket.h>", true},
    {"platform/linux/A.cpp", "#include <QDBusConnection>", true},
    {"platform/linux/A.cpp", "#include \"platform/qt/SingleInstance.h\"", true},
    {"platform/windows/A.cpp", "#include <windows.h>", true},
    {"platform/windows/A.cpp", "#include \"platform/windows/Foreground.h\"", true},
    {"platform/windows/A.cpp", "#include \"platform/qt/WindowActivation.h\"", true},
    {"app/main.cpp", "#include \"platform/windows/Foreground.h\"", true},
    {"app/A.cpp", "#include \"platform/qt/SystemServices.h\"", true},
    {"app/A.cpp", "#include \"alarms/ui/BudU.h\"", true},
    {"app/A.cpp", "#include \"events/core/Scans.h\"", true},
    {"app/main.cpp", "#include \"platform/linux/LogindPower.h\"", true},
    {"tests/support/fakes/A.h", "#include \"platform/linux/RegFileStore.h\"", true},
    {"tests/platform/qt/A.cpp", "#include <unistd.h>", true},
    {"events/core/A.cpp", "// #include <QString> in a comment", true},
};

class IncludeRulesOnATree : public ::testing::Test {
protected:
    void write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::app) << text;
    }

    test::TempDir dir;
};

TEST_F(IncludeRulesOnATree, EachForbiddenIncludeIsListedAtItsFileAndLine)
{
    int caseNo = 0;
    for (const Case& c : cases) {
        // Each case in a tree of its own, on its file's third line.
        const std::filesystem::path root = dir.path() / std::to_string(++caseNo);
        write(root / c.file, "#pragma once\n\n" + std::string(c.include) + "\n#include <string>\n");
        const std::vector<Breach> breaches = breachesUnder(root);
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        if (c.allowed) {
            EXPECT_TRUE(breaches.empty()) << describe(breaches);
            continue;
        }
        // A file in a part the rules do not know breaks one on every line.
        const bool unknownPart =
            breaches.size() == 2 && breaches[1].include.line == 4 && breaches[1].rule == breaches[0].rule;
        ASSERT_TRUE(breaches.size() == 1 || unknownPart) << describe(breaches);
        EXPECT_EQ(breaches[0].include.file, c.file);
        EXPECT_EQ(breaches[0].include.line, 3);
        EXPECT_FALSE(breaches[0].rule.empty());
    }
}

TEST_F(IncludeRulesOnATree, BuildAndHiddenFoldersAreNeverRead)
{
    write(dir.path() / "build/dev/platform/core/Gen.cpp", "#include <QString>\n");
    write(dir.path() / ".git/platform/core/Odd.h", "#include <unistd.h>\n");
    write(dir.path() / "platform/core/Seen.h", "#include <unistd.h>\n");
    const std::vector<Breach> breaches = breachesUnder(dir.path());
    ASSERT_EQ(breaches.size(), 1u) << describe(breaches);
    EXPECT_EQ(breaches[0].include.file, "platform/core/Seen.h");
}

TEST(IncludeRules, TheListNamesFileLineIncludeAndRule)
{
    const Breach breach{{"platform/qt/X.cpp", 7, "unistd.h", true}, ruleBroken({"platform/qt/X.cpp", 7, "unistd.h", true})};
    EXPECT_EQ(describe({breach}), "platform/qt/X.cpp:7: #include <unistd.h>: " + breach.rule + "\n");
    EXPECT_FALSE(breach.rule.empty());
}

} // namespace
} // namespace zor::layout
