#include "platform/core/UserData.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

// A program folder with the shipped files: the collections and the samples.
class UserDataDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(program);
        test::writeAll(program / "Dates.txt", "  08.03 sample\r\n");
        test::writeAll(program / "Birthdays.txt", "01.01.1990 sample\r\n");
        test::writeAll(program / "Bibl.txt", "collection\r\n");
    }

    test::TempDir dir{"zor-userdata"};
    fs::path program = dir / "lib";
    fs::path perUser = dir / "home" / ".local" / "share" / "zoryanka";
};

TEST_F(UserDataDirTest, EvenWritableProgramFolderGivesXdgDataHome)
{
    // The program's folder here is the test's own, so the user may write to
    // it; the files go to the user's folder all the same.
    ASSERT_TRUE(canWriteFolder(program));
    test::EnvGuard xdg("XDG_DATA_HOME");
    test::EnvGuard home("HOME");
    xdg.set((dir / "data").c_str());
    EXPECT_EQ(userDataDir(program), dir / "data" / "zoryanka");
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "zoryanka" / "Dates.txt"));
    // Without the variable: ~/.local/share.
    xdg.unset();
    home.set((dir / "home").c_str());
    EXPECT_EQ(userDataDir(program), perUser);
    EXPECT_TRUE(fs::is_regular_file(perUser / "Birthdays.txt"));
    EXPECT_EQ(test::listDir(program), (std::vector<std::string>{"Bibl.txt", "Birthdays.txt", "Dates.txt"}));
}

TEST_F(UserDataDirTest, ProgramFolderGivesSeededPerUserFolder)
{
    ASSERT_EQ(chooseUserDataDir(program, perUser), perUser);
    ASSERT_TRUE(fs::is_directory(perUser));
    EXPECT_EQ(test::listDir(perUser), (std::vector<std::string>{"Birthdays.txt", "Dates.txt"}));
    EXPECT_EQ(test::readAll(perUser / "Dates.txt"), "  08.03 sample\r\n");
    EXPECT_EQ(test::readAll(perUser / "Birthdays.txt"), "01.01.1990 sample\r\n");

    // Every later start finds the same folder and leaves it as the user made it.
    test::writeAll(perUser / "Dates.txt", "  01.05 mine\r\n");
    fs::remove(perUser / "Birthdays.txt");
    EXPECT_EQ(chooseUserDataDir(program, perUser), perUser);
    EXPECT_EQ(test::readAll(perUser / "Dates.txt"), "  01.05 mine\r\n");
    EXPECT_EQ(test::readAll(perUser / "Birthdays.txt"), "01.01.1990 sample\r\n");
}

TEST_F(UserDataDirTest, UserFilesAreNeverReplaced)
{
    fs::create_directories(perUser);
    test::writeAll(perUser / "Bud.dat", std::string(936, 'x'));
    test::writeAll(perUser / "Zam", "note");
    test::writeAll(dir / "elsewhere.txt", "01.02 kept elsewhere\r\n");
    fs::create_symlink(dir / "elsewhere.txt", perUser / "Birthdays.txt");
    fs::create_symlink(dir / "gone.txt", perUser / "Dates.txt"); // broken

    ASSERT_EQ(chooseUserDataDir(program, perUser), perUser);
    EXPECT_EQ(test::readAll(perUser / "Bud.dat"), std::string(936, 'x'));
    EXPECT_EQ(test::readAll(perUser / "Zam"), "note");
    EXPECT_TRUE(fs::is_symlink(perUser / "Birthdays.txt"));
    EXPECT_EQ(test::readAll(dir / "elsewhere.txt"), "01.02 kept elsewhere\r\n");
    EXPECT_TRUE(fs::is_symlink(perUser / "Dates.txt"));
    EXPECT_FALSE(fs::exists(dir / "gone.txt"));
}

TEST_F(UserDataDirTest, FilesOfAnEarlierVersionAreCopiedOnceAndKept)
{
    // What an earlier version wrote beside the executable, and files that
    // are not the program's own.
    const std::string alarms(2 * 936, 'a');
    test::writeAll(program / "Bud.dat", alarms);
    test::writeAll(program / "Zam", "old note");
    test::writeAll(program / "Zam.1", "first copy");
    test::writeAll(program / "Zam.12", "twelfth copy");
    for (const char* other : {"Zam.", "Zam.1a", "Zam.txt", "Bud.dat.bak", "zam", "Friends.txt"})
        test::writeAll(program / other, "not carried over");
    const std::vector<std::string> programBefore = test::listDir(program);
    // The user's folder already holds a Zam.1 of its own.
    fs::create_directories(perUser);
    test::writeAll(perUser / "Zam.1", "newer copy");

    ASSERT_EQ(chooseUserDataDir(program, perUser), perUser);
    EXPECT_EQ(test::listDir(perUser),
              (std::vector<std::string>{"Birthdays.txt", "Bud.dat", "Dates.txt", "Zam", "Zam.1", "Zam.12"}));
    EXPECT_EQ(test::readAll(perUser / "Bud.dat"), alarms);
    EXPECT_EQ(test::readAll(perUser / "Zam"), "old note");
    EXPECT_EQ(test::readAll(perUser / "Zam.1"), "newer copy");
    EXPECT_EQ(test::readAll(perUser / "Zam.12"), "twelfth copy");
    // The originals stay as they were.
    EXPECT_EQ(test::listDir(program), programBefore);
    EXPECT_EQ(test::readAll(program / "Bud.dat"), alarms);
    EXPECT_EQ(test::readAll(program / "Zam"), "old note");

    // Later starts leave what the program has since written there.
    test::writeAll(perUser / "Zam", "note written since");
    test::writeAll(perUser / "Bud.dat", std::string(936, 'b'));
    test::writeAll(program / "Zam", "old note changed by the old version");
    ASSERT_EQ(chooseUserDataDir(program, perUser), perUser);
    EXPECT_EQ(test::readAll(perUser / "Zam"), "note written since");
    EXPECT_EQ(test::readAll(perUser / "Bud.dat"), std::string(936, 'b'));
}

TEST(CarriedOverFile, NamesOfTheProgramsOwnFiles)
{
    for (const char* name : {"Bud.dat", "Zam", "Zam.1", "Zam.9", "Zam.10", "Zam.007"})
        EXPECT_TRUE(isCarriedOverFile(name)) << name;
    for (const char* name : {"", "Zam.", "Zam.-1", "Zam.1 ", "Zam.1.bak", "zam", "ZAM", "Bud.dat~", "bud.dat",
                             "Dates.txt", "Birthdays.txt", "Bibl.txt", "Zamok"})
        EXPECT_FALSE(isCarriedOverFile(name)) << name;
}

TEST_F(UserDataDirTest, MissingOrOddSampleIsSkipped)
{
    fs::remove(program / "Dates.txt");
    fs::remove(program / "Birthdays.txt");
    ASSERT_EQ(::mkfifo((program / "Birthdays.txt").c_str(), 0600), 0); // must not hold the start up
    ASSERT_EQ(chooseUserDataDir(program, perUser), perUser);
    EXPECT_TRUE(test::listDir(perUser).empty());
}

TEST_F(UserDataDirTest, PerUserFolderThatCannotBeMadeFallsBackOnProgramFolder)
{
    fs::create_directories(perUser.parent_path());
    test::writeAll(perUser, "a file in the way");
    EXPECT_EQ(chooseUserDataDir(program, perUser), program);
    EXPECT_EQ(test::readAll(perUser), "a file in the way");
}

TEST(CanWriteFolder, TellsFoldersTheUserMayWriteTo)
{
    test::TempDir dir{"zor-canwrite"};
    EXPECT_TRUE(canWriteFolder(dir.path()));
    EXPECT_FALSE(canWriteFolder(dir / "missing"));
    EXPECT_FALSE(canWriteFolder(fs::path()));
    test::writeAll(dir / "file", "x");
    EXPECT_FALSE(canWriteFolder(dir / "file"));
}

TEST(CanWriteFolder, ReadOnlyFolderIsNot)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder; the read-only case needs another user";
    test::TempDir dir{"zor-canwrite"};
    fs::create_directory(dir / "ro");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(canWriteFolder(dir / "ro"));
    fs::permissions(dir / "ro", fs::perms::owner_all);
}

TEST(PerUserDataDir, FollowsXdgDataHome)
{
    test::EnvGuard xdg("XDG_DATA_HOME");
    test::EnvGuard home("HOME");
    home.set("/home/u");
    const struct {
        const char* xdg; // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/data/u", "/data/u/zoryanka"},
        {nullptr, "/home/u/.local/share/zoryanka"},
        {"", "/home/u/.local/share/zoryanka"},
        {"relative/dir", "/home/u/.local/share/zoryanka"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            xdg.set(c.xdg);
        else
            xdg.unset();
        EXPECT_EQ(perUserDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
