// Reading and saving the user's files on Windows: identities, the reads that
// refuse what is no file, the checks before a save, links, moving aside.
#include "platform/core/TextFile.h"

#include "tests/platform/windows/WinTestFiles.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::WinTempDir;

TEST(WinTextFileTest, SaveReturnsTheIdentityThatReadsAndChecksSee)
{
    WinTempDir dir;
    const fs::path file = dir / "Dates.txt";
    const FileIdentity first = saveTextLines(file, {"  08.03 \xc6\xe5\xed\xf1\xea\xe8\xe9", ""});
    EXPECT_EQ(test::contentOf(file), "  08.03 \xc6\xe5\xed\xf1\xea\xe8\xe9\r\n\r\n");
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 19u);
    EXPECT_EQ(identifyFile(file), first);
    std::string bytes;
    FileIdentity read;
    ASSERT_TRUE(readRegularFile(file, bytes, &read));
    EXPECT_EQ(read, first);
    EXPECT_EQ(loadTextLines(file), (std::vector<std::string>{"  08.03 \xc6\xe5\xed\xf1\xea\xe8\xe9", ""}));

    // A save of the version read goes through and gives another identity;
    // one of an older version is refused and changes nothing.
    const FileIdentity second = writeFileAtomically(file, "new\r\n", &first);
    EXPECT_NE(second, first);
    EXPECT_THROW(writeFileAtomically(file, "lost\r\n", &first), ChangedFileError);
    const FileIdentity absent;
    EXPECT_THROW(writeFileAtomically(file, "lost\r\n", &absent), ChangedFileError);
    EXPECT_EQ(test::contentOf(file), "new\r\n");
    EXPECT_EQ(identifyFile(file), second);
}

TEST(WinTextFileTest, WhatIsNoFileOnADiskIsNeitherReadNorIdentified)
{
    WinTempDir dir;
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        PathKind kind;
    };
    const Case cases[] = {
        {dir / "missing.txt", PathKind::Nothing}, {dir / "no" / "such" / "folder.txt", PathKind::Nothing},
        {dir / "folder", PathKind::Other},        {fs::path(L"\\\\.\\pipe\\zor-no-such-pipe"), PathKind::Other},
        {fs::path(L"NUL"), PathKind::Other},
    };
    for (const Case& c : cases) {
        PathKind kind = PathKind::RegularFile;
        EXPECT_FALSE(identifyFile(c.path, kind).exists) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path;
        std::string bytes = "stale";
        EXPECT_EQ(readRegularFileUpTo(c.path, bytes, MaxReadBytes), ReadOutcome::Failed) << c.path;
        EXPECT_TRUE(bytes.empty());
        EXPECT_THROW(loadTextLines(c.path), AppError) << c.path;
    }
}

TEST(WinTextFileTest, TheCapRefusesALargerFileUnlessANulEndsItFirst)
{
    WinTempDir dir;
    const fs::path file = dir / "big";
    test::putFile(file, std::string(10, 'a') + '\0' + std::string(100, 'b'));
    std::string bytes;
    EXPECT_EQ(readRegularFileUpTo(file, bytes, 50), ReadOutcome::TooLarge);
    EXPECT_TRUE(bytes.empty());
    bool cut = false;
    EXPECT_EQ(readRegularFileUpTo(file, bytes, 50, nullptr, &cut), ReadOutcome::Read);
    EXPECT_TRUE(cut);
    EXPECT_EQ(bytes, std::string(10, 'a'));
    EXPECT_EQ(readRegularFileUpTo(file, bytes, 5, nullptr, &cut), ReadOutcome::TooLarge);
}

TEST(WinTextFileTest, AReadOnlyFileIsRefusedWithItsNameAndKept)
{
    WinTempDir dir;
    const fs::path file = dir / "Bud.dat";
    test::putFile(file, "old");
    EXPECT_TRUE(isWritableFile(file));
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(isWritableFile(file));
    try {
        writeFileAtomically(file, "new");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const ReadOnlyFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Файл только для чтения: " + file.string());
    }
    EXPECT_EQ(test::contentOf(file), "old");
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"Bud.dat"});
}

TEST(WinTextFileTest, ASaveThatCannotBeMadeNamesTheFile)
{
    WinTempDir dir;
    fs::create_directory(dir / "folder");
    for (const fs::path& path : {dir / "folder", dir / "missing" / "f.txt"}) {
        try {
            writeFileAtomically(path, "x");
            ADD_FAILURE() << path;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.string());
        }
    }
}

TEST(WinTextFileTest, TemporaryFilesOfKilledSavesGoOnceOverAMinuteOld)
{
    WinTempDir dir;
    const fs::path file = dir / "Zam";
    test::putFile(file, "old");
    const fs::path stale = dir / ".Zam.aB3xYz";
    const fs::path fresh = dir / ".Zam.Qw9rT1";
    const fs::path other = dir / ".Zam.toolong1";
    for (const fs::path& p : {stale, fresh, other})
        test::putFile(p, "left");
    {
        const WinHandle h(::CreateFileW(stale.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 2ULL * 60 * 10000000;
        const FILETIME old{t.LowPart, t.HighPart};
        ASSERT_TRUE(::SetFileTime(h.get(), nullptr, nullptr, &old));
    }
    writeFileAtomically(file, "new");
    EXPECT_EQ(test::contentOf(file), "new");
    EXPECT_EQ(test::listDir(dir.path()), (std::vector<std::string>{".Zam.Qw9rT1", ".Zam.toolong1", "Zam"}));
}

TEST(WinTextFileTest, MoveAsideTakesTheFirstFreeNameAndReplacesNothing)
{
    WinTempDir dir;
    const fs::path file = dir / "Bud.dat";
    test::putFile(file, "alarms");
    test::putFile(dir / "Bud.dat.bad", "earlier");
    const std::optional<fs::path> moved = moveAside(file, ".bad");
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, dir / "Bud.dat.bad.2");
    EXPECT_EQ(test::contentOf(*moved), "alarms");
    EXPECT_EQ(test::contentOf(dir / "Bud.dat.bad"), "earlier");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(moveAside(file, ".bad"));
}

TEST(WinTextFileTest, CanCreateFileLooksAtTheNearestFolderThatIsThere)
{
    WinTempDir dir;
    test::putFile(dir / "file", "x");
    EXPECT_TRUE(canCreateFile(dir / "new.txt"));
    EXPECT_TRUE(canCreateFile(dir / "a" / "b" / "new.txt"));
    EXPECT_FALSE(canCreateFile(dir / "file" / "new.txt"));
    EXPECT_FALSE(canCreateFile(fs::path(L"Q:\\no-such-drive\\new.txt")));
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"file"});
}

// A symbolic link is written through only with the user's consent, and stays
// a link. Where links cannot be made (no privilege, or a system without
// them), there is nothing to test.
TEST(WinTextFileTest, ALinkIsWrittenThroughOnlyWithConsent)
{
    WinTempDir dir;
    const fs::path target = dir / "real.txt";
    const fs::path link = dir / "link.txt";
    test::putFile(target, "old");
    // Some systems report success and make nothing: the link is looked for.
    ::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD made = test::attributesOf(link);
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no symbolic links here";
    try {
        writeFileAtomically(link, "new");
        ADD_FAILURE() << "written through a link unasked";
    } catch (const LinkedPathError& e) {
        EXPECT_EQ(fs::equivalent(e.target(), target), true);
        EXPECT_EQ(e.link(), link);
    }
    EXPECT_EQ(test::contentOf(target), "old");
    int asked = 0;
    writeAskingAboutLinks([&] { writeFileAtomically(link, "new"); },
                          [&](const fs::path&, const fs::path&) { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::contentOf(target), "new");
    EXPECT_TRUE(test::attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace
} // namespace zor
