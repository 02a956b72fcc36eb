// Whether a standard stream is a console: a file or a pipe put in its place
// is not.
#include "platform/core/Terminal.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zor {
namespace {

// Puts a handle in place of a standard stream for the life of the guard.
class StdHandleSwap {
public:
    StdHandleSwap(DWORD which, HANDLE handle) : which_(which), old_(::GetStdHandle(which))
    {
        ::SetStdHandle(which, handle);
    }
    ~StdHandleSwap() { ::SetStdHandle(which_, old_); }
    StdHandleSwap(const StdHandleSwap&) = delete;
    StdHandleSwap& operator=(const StdHandleSwap&) = delete;

private:
    DWORD which_;
    HANDLE old_;
};

TEST(WindowsTerminal, FilesAndPipesAreNoConsole)
{
    test::TempDir dir("zor-terminal");
    const HANDLE file = ::CreateFileW((dir / "out.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    const struct {
        DWORD which;
        StandardStream stream;
        HANDLE handle;
    } cases[] = {
        {STD_OUTPUT_HANDLE, StandardStream::Output, file},     // a file
        {STD_ERROR_HANDLE, StandardStream::Error, file},       //
        {STD_OUTPUT_HANDLE, StandardStream::Output, writeEnd}, // a pipe
        {STD_ERROR_HANDLE, StandardStream::Error, writeEnd},   //
        {STD_OUTPUT_HANDLE, StandardStream::Output, nullptr},  // a program without the stream
    };
    for (const auto& c : cases) {
        StdHandleSwap swap(c.which, c.handle);
        EXPECT_FALSE(isTerminal(c.stream)) << c.which;
    }
    ::CloseHandle(file);
    ::CloseHandle(readEnd);
    ::CloseHandle(writeEnd);
}

// A console's output handle in place of a stream is a terminal, and only for
// that stream.
TEST(WindowsTerminal, AConsoleIsOne)
{
    if (!::GetConsoleWindow() && !::AllocConsole())
        GTEST_SKIP() << "no console can be had here";
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    {
        StdHandleSwap out(STD_OUTPUT_HANDLE, console);
        StdHandleSwap err(STD_ERROR_HANDLE, writeEnd);
        EXPECT_TRUE(isTerminal(StandardStream::Output));
        EXPECT_FALSE(isTerminal(StandardStream::Error));
    }
    ::CloseHandle(console);
    ::CloseHandle(readEnd);
    ::CloseHandle(writeEnd);
}

} // namespace
} // namespace zor
