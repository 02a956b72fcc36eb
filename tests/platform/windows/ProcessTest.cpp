// The executable's path as the loader tells it, and which files the system
// would start as programs.
#include "platform/core/Process.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zor {
namespace {

namespace fs = std::filesystem;

TEST(WindowsProcess, ExecutablePathIsThisProgramsFullPath)
{
    const fs::path exe = executablePath();
    EXPECT_TRUE(exe.is_absolute()) << exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    EXPECT_EQ(exe.filename(), fs::path(ZOR_TEST_EXE_NAME));
    EXPECT_EQ(executableDir(), exe.parent_path());
    EXPECT_NE(executableDir().wstring().back(), L'\\');
}

TEST(WindowsProcess, ProgramFilesAreImagesAndCommandScripts)
{
    test::TempDir dir("zor-program");
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    fs::copy_file(executablePath(), dir / "copy.exe");
    fs::copy_file(executablePath(), dir / "image without ending");
    fs::create_directory(dir / "folder.exe");
    const struct {
        fs::path path;
        bool program;
    } cases[] = {
        {dir / "copy.exe", true},
        {dir / "image without ending", true}, // what it is, not its name
        {write("run.cmd", "@echo off\r\n"), true},
        {write("RUN.BAT", "@echo off\r\n"), true},
        {write("text.exe", "not an image\r\n"), false},
        {write("notes.txt", "text\r\n"), false},
        {dir / "folder.exe", false},
        {dir / "missing.exe", false},
        {dir / L"Будильник.cmd", false}, // not written yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(isProgramFile(c.path), c.program) << c.path;
    std::ofstream(dir / L"Будильник.cmd") << "@echo off\r\n";
    EXPECT_TRUE(isProgramFile(dir / L"Будильник.cmd")); // wide names throughout
}

} // namespace
} // namespace zor
