#include "text/core/TextFiles.h"

#include "TextFilesDir.h"
#include "platform/core/AppError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zor::text {
namespace {

namespace fs = std::filesystem;

TEST(TextWithCrLf, TurnsEveryLineBreakIntoCrLfAndStopsAtNul)
{
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"", ""}, Case{"abc", "abc"}, Case{"a\r\nb", "a\r\nb"}, Case{"a\nb\n", "a\r\nb\r\n"},
                          Case{"a\rb", "a\r\nb"}, Case{"a\r\r\nb", "a\r\n\r\nb"}, Case{"a\n\rb", "a\r\n\r\nb"},
                          Case{"\n\n", "\r\n\r\n"}, Case{"a\r", "a\r\n"}, Case{std::string("ab\0c\nd", 6), "ab"},
                          Case{std::string("\0x", 2), ""}, Case{"\xC0\xFF\x98", "\xC0\xFF\x98"}})
        EXPECT_EQ(textWithCrLf(c.in), c.out) << c.in;
}

TEST_F(TextFilesDir, NoteIsWrittenByteForByteAndFailuresNameTheBareFile)
{
    saveNote(dir, "abc");
    EXPECT_EQ(read("Zam"), "abc");
    saveNote(dir, "a\r\nb");
    EXPECT_EQ(read("Zam"), "a\r\nb");

    fs::remove(dir / "Zam");
    fs::create_directory(dir / "Zam");
    try {
        saveNote(dir, "abc");
        FAIL() << "a folder was replaced";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Cannot create file Zam");
    }
}

TEST_F(TextFilesDir, ReadOnlyNoteIsRefusedByItsOwnErrorAndLeftAsItWas)
{
    write("Zam", "kept");
    fs::permissions(dir / "Zam", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        saveNote(dir, "new");
        FAIL() << "a read-only note was written";
    } catch (const ReadOnlyFileError& e) {
        EXPECT_STREQ(e.what(), "Файл Zam только для чтения");
    }
    EXPECT_EQ(read("Zam"), "kept");
}

TEST_F(TextFilesDir, NoteCopyGoesToTheFullPathPicked)
{
    fs::create_directory(dir / "picked");
    saveNoteCopy(dir / "picked" / "copy.txt", "a\r\nb");
    EXPECT_EQ(read("picked/copy.txt"), "a\r\nb");
    try {
        saveNoteCopy(dir / "picked", "x");
        FAIL() << "a folder was replaced";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + (dir / "picked").string());
    }
}

} // namespace
} // namespace zor::text
