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

TEST_F(UserDataDirTest, WritableProgramFolderIsUsedAsItIs)
{
    EXPECT_EQ(chooseUserDataDir(program, true, perUser), program);
    EXPECT_FALSE(fs::exists(dir / "home"));
    // The real test of the folder agrees for a folder of the test's own.
    EXPECT_EQ(userDataDir(program), program);
}

TEST_F(UserDataDirTest, ReadOnlyProgramFolderGivesSeededPerUserFolder)
{
    ASSERT_EQ(chooseUserDataDir(program, false, perUser), perUser);
    ASSERT_TRUE(fs::is_directory(perUser));
    EXPECT_EQ(test::listDir(perUser), (std::vector<std::string>{"Birthdays.txt", "Dates.txt"}));
    EXPECT_EQ(test::readAll(perUser / "Dates.txt"), "  08.03 sample\r\n");
    EXPECT_EQ(test::readAll(perUser / "Birthdays.txt"), "01.01.1990 sample\r\n");

    // Every later start finds the same folder and leaves it as the user made it.
    test::writeAll(perUser / "Dates.txt", "  01.05 mine\r\n");
    fs::remove(perUser / "Birthdays.txt");
    EXPECT_EQ(chooseUserDataDir(program, false, perUser), perUser);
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

    ASSERT_EQ(chooseUserDataDir(program, false, perUser), perUser);
    EXPECT_EQ(test::readAll(perUser / "Bud.dat"), std::string(936, 'x'));
    EXPECT_EQ(test::readAll(perUser / "Zam"), "note");
    EXPECT_TRUE(fs::is_symlink(perUser / "Birthdays.txt"));
    EXPECT_EQ(test::readAll(dir / "elsewhere.txt"), "01.02 kept elsewhere\r\n");
    EXPECT_TRUE(fs::is_symlink(perUser / "Dates.txt"));
    EXPECT_FALSE(fs::exists(dir / "gone.txt"));
}

TEST_F(UserDataDirTest, MissingOrOddSampleIsSkipped)
{
    fs::remove(program / "Dates.txt");
    fs::remove(program / "Birthdays.txt");
    ASSERT_EQ(::mkfifo((program / "Birthdays.txt").c_str(), 0600), 0); // must not hold the start up
    ASSERT_EQ(chooseUserDataDir(program, false, perUser), perUser);
    EXPECT_TRUE(test::listDir(perUser).empty());
}

TEST_F(UserDataDirTest, PerUserFolderThatCannotBeMadeFallsBackOnProgramFolder)
{
    fs::create_directories(perUser.parent_path());
    test::writeAll(perUser, "a file in the way");
    EXPECT_EQ(chooseUserDataDir(program, false, perUser), program);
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
