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
    {"events/core/A.cpp", "#include \"events/ui/EventsU.h\"", false},
    {"settings/core/A.h", "#include <QString>", false},
    {"platform/core/A.cpp", "#  include <QtCore/qglobal.h>", false},
    {"text/core/A.cpp", "#include \"events/core/structU.h\"", false},
    {"alarms/core/A.cpp", "#include \"settings/core/Settings.h\"", false},
    {"platform/qt/A.cpp", "#include \"alarms/core/Alarm.h\"", false},
    {"platform/linux/A.cpp", "#include \"app/MainU.h\"", false},
    {"platform/core/A.cpp", "#include \"platform/linux/RegFileStore.h\"", false},
    {"platform/qt/A.cpp", "#include \"platform/linux/CanberraSound.h\"", false},
    {"platform/qt/A.cpp", "#include \"tests/support/fakes/FakeSound.h\"", false},
    {"platform/core/A.cpp", "#include <unistd.h>", false},
    {"platform/qt/A.h", "#include <sys/types.h>", false},
    {"platform/qt/A.cpp", "#include <poll.h>", false},
    {"platform/core/A.cpp", "#include <dirent.h>", false},
    {"platform/qt/A.cpp", "#include <signal.h>", false},
    {"platform/core/A.cpp", "#include <fcntl.h>", false},
    // Allowed: each layer's own and the lower ones, the C++ library, and
    // everything in the system's own folder and in the windows.
    {"events/core/A.cpp", "#include \"events/core/structU.h\"", true},
    {"events/core/A.cpp", "#include \"platform/core/TextFile.h\"", true},
    {"events/ui/A.cpp", "#include <QWidget>", true},
    {"events/ui/A.cpp", "#include \"settings/core/Settings.h\"", true},
    {"platform/core/A.cpp", "#include <csignal>", true},
    {"platform/core/A.cpp", "#include <filesystem>", true},
    {"platform/qt/A.cpp", "#include <QObject>", true},
    {"platform/qt/A.cpp", "#include \"platform/core/Sound.h\"", true},
    {"platform/linux/A.cpp", "#include <sys/socket.h>", true},
    {"platform/linux/A.cpp", "#include \"platform/qt/SingleInstance.h\"", true},
    {"tests/support/fakes/A.h", "#include \"platform/linux/RegFileStore.h\"", true},
    {"app/A.cpp", "#include \"platform/qt/SystemServices.h\"", true},
    {"tests/platform/qt/A.cpp", "#include <unistd.h>", true},
    {"events/core/A.cpp", "// #include <QString> in a comment", true},
};

class IncludeRulesOnATree : public ::testing::Test {
protected:
    void write(const std::string& file, const std::string& text)
    {
        const std::filesystem::path p = dir.path() / file;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::app) << text;
    }

    test::TempDir dir;
};

TEST_F(IncludeRulesOnATree, EachForbiddenArrowIsListedAtItsFileAndLine)
{
    std::set<std::string> expected;
    int caseNo = 0;
    for (const Case& c : cases) {
        // Each case in a file of its own, on its third line.
        std::string file = c.file;
        file.insert(file.rfind('.'), std::to_string(++caseNo));
        write(file, "#pragma once\n\n" + std::string(c.include) + "\n#include <string>\n");
        if (!c.allowed)
            expected.insert(file + ":3");
    }
    // A build folder and a hidden one are never read.
    write("build/dev/platform/core/Gen.cpp", "#include <QString>\n");
    write(".git/platform/core/Odd.h", "#include <unistd.h>\n");

    const std::vector<Breach> breaches = breachesUnder(dir.path());
    std::set<std::string> listed;
    for (const Breach& b : breaches) {
        listed.insert(b.include.file + ":" + std::to_string(b.include.line));
        EXPECT_FALSE(b.rule.empty());
    }
    EXPECT_EQ(listed, expected) << describe(breaches);
    EXPECT_EQ(breaches.size(), expected.size()) << describe(breaches);
}

TEST(IncludeRules, TheListNamesFileLineIncludeAndRule)
{
    const Breach breach{{"platform/qt/X.cpp", 7, "unistd.h", true}, ruleBroken({"platform/qt/X.cpp", 7, "unistd.h", true})};
    EXPECT_EQ(describe({breach}), "platform/qt/X.cpp:7: #include <unistd.h>: " + breach.rule + "\n");
    EXPECT_FALSE(breach.rule.empty());
}

} // namespace
} // namespace zor::layout
