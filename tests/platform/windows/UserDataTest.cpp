// Where the user's files live on Windows, and what the data folder in
// %APPDATA% gets a copy of.
#include "platform/core/UserData.h"
#include "platform/windows/DataFolder.h"

#include "tests/platform/windows/WinTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::WinTempDir;

TEST(WinUserDataTest, TheProgramsFolderWhenWritableElseAppData)
{
    WinTempDir dir;
    const fs::path program = dir / "program";
    fs::create_directory(program);
    test::putFile(dir / "file", "x");
    EXPECT_EQ(chooseDataFolder(program, dir / "roaming"), program);
    EXPECT_EQ(test::listDir(program), std::vector<std::string>{}); // the probe leaves nothing
    for (const fs::path& unwritable : {dir / "missing", dir / "file", fs::path()})
        EXPECT_EQ(chooseDataFolder(unwritable, dir / "roaming"), dir / "roaming" / "Zoryanka") << unwritable;
}

TEST(WinUserDataTest, AppDataComesFromTheEnvironmentWhenSet)
{
    WinTempDir dir;
    const wchar_t* before = ::_wgetenv(L"APPDATA");
    const std::wstring saved = before ? before : L"";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", dir.path().c_str()), 0);
    EXPECT_EQ(roamingAppData(), dir.path());
    ASSERT_EQ(::_wputenv_s(L"APPDATA", L"relative"), 0);
    EXPECT_TRUE(roamingAppData().is_absolute()); // the shell's answer instead
    ::_wputenv_s(L"APPDATA", saved.c_str());
}

TEST(WinUserDataTest, TheAppDataFolderGetsCopiesAndNothingIsReplaced)
{
    WinTempDir dir;
    const fs::path program = dir / "program";
    fs::create_directory(program);
    for (const char* name : {"Bud.dat", "Zam", "Zam.1", "Dates.txt", "Birthdays.txt", "Bibl.txt", "Zam.x"})
        test::putFile(program / name, std::string("beside ") + name);
    const fs::path data = chooseDataFolder(fs::path(), dir / "roaming");
    fs::create_directories(data);
    test::putFile(data / "Zam", "the user's own");
    EXPECT_EQ(chooseUserDataDir(program, data), data);
    EXPECT_EQ(test::listDir(data), (std::vector<std::string>{"Birthdays.txt", "Bud.dat", "Dates.txt", "Zam", "Zam.1"}));
    EXPECT_EQ(test::contentOf(data / "Zam"), "the user's own");
    EXPECT_EQ(test::contentOf(data / "Bud.dat"), "beside Bud.dat");
    EXPECT_EQ(test::contentOf(program / "Zam"), "beside Zam");
}

TEST(WinUserDataTest, CanWriteFolderTellsAFolderThisUserMayFillFromTheRest)
{
    WinTempDir dir;
    test::putFile(dir / "file", "x");
    EXPECT_TRUE(canWriteFolder(dir.path()));
    EXPECT_FALSE(canWriteFolder(dir / "missing"));
    EXPECT_FALSE(canWriteFolder(dir / "file"));
    EXPECT_FALSE(canWriteFolder(fs::path()));
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"file"});
}

} // namespace
} // namespace zor
