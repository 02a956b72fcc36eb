#include "events/core/EditedEventFile.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/core/Utf8Form.h"
#include "tests/support/FileTimes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace zor::events {
namespace {

using Lines = std::vector<std::string>;

// The Windows-1251 bytes of the test's text.
std::string cp(std::string_view utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}
namespace fs = std::filesystem;

std::string crlf(const Lines& lines)
{
    return joinTextLines(lines);
}

class EditedEventFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& bytes)
    {
        test::writeAll(file, bytes);
        return file;
    }

    test::TempDir dir;
    fs::path file = dir / "b.txt";
    EditedEventFile edited;
};

// The user's change, then another program's write, then the save: the
// result holds both, whatever the order of the lines.
TEST_F(EditedEventFileTest, ChangesAreAppliedToWhatAnotherProgramWrote)
{
    const Lines start = {cp("01.01 Оли"), cp("02.02 Пети"), cp("03.03 Вани")};
    struct Case {
        const char* name;
        std::function<void(EditedEventFile&)> change;
        Lines meanwhile;
        Lines expected;
        EditedEventFile::Saved saved;
    };
    const Case cases[] = {
        {"nothing meanwhile", [](EditedEventFile& e) { e.put(1, cp("02.02 Петра")); }, {},
         {cp("01.01 Оли"), cp("02.02 Петра"), cp("03.03 Вани")}, EditedEventFile::Saved::Written},
        {"changed line still there", [](EditedEventFile& e) { e.put(1, cp("02.02 Петра")); },
         {cp("03.03 Вани"), cp("02.02 Пети"), cp("04.04 Нины")}, {cp("02.02 Петра"), cp("03.03 Вани"), cp("04.04 Нины")},
         EditedEventFile::Saved::Merged},
        {"changed line gone", [](EditedEventFile& e) { e.put(1, cp("02.02 Петра")); }, {cp("01.01 Оли")},
         {cp("01.01 Оли"), cp("02.02 Петра")}, EditedEventFile::Saved::Merged},
        {"added", [](EditedEventFile& e) { e.put(-1, cp("05.05 Юли")); }, {cp("01.01 Оли"), cp("04.04 Нины")},
         {cp("01.01 Оли"), cp("04.04 Нины"), cp("05.05 Юли")}, EditedEventFile::Saved::Merged},
        {"deleted, still there", [](EditedEventFile& e) { e.erase(0); }, {cp("01.01 Оли"), cp("09.09 Новая")},
         {cp("09.09 Новая")}, EditedEventFile::Saved::Merged},
        {"deleted, gone already", [](EditedEventFile& e) { e.erase(0); }, {cp("09.09 Новая")}, {cp("09.09 Новая")},
         EditedEventFile::Saved::Merged},
        {"several", [](EditedEventFile& e) {
             e.erase(2);
             e.put(0, cp("01.01 Ольги"));
             e.put(-1, cp("06.06 Миши"));
         },
         {cp("01.01 Оли"), cp("02.02 Пети"), cp("03.03 Вани"), cp("07.07 Кати")},
         {cp("01.01 Ольги"), cp("02.02 Пети"), cp("07.07 Кати"), cp("06.06 Миши")}, EditedEventFile::Saved::Merged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(crlf(start));
        edited.load(file, SortMode::Birthdays);
        c.change(edited);
        if (!c.meanwhile.empty())
            write(crlf(c.meanwhile)); // each of another length than the start
        EXPECT_EQ(edited.save(), c.saved);
        EXPECT_EQ(test::readAll(file), crlf(c.expected));
        EXPECT_EQ(edited.lines(), c.expected);
        EXPECT_FALSE(edited.changed());
    }
}

TEST_F(EditedEventFileTest, WithoutOwnChangesANewerFileIsTakenNotWritten)
{
    write(crlf({cp("02.02 Пети"), cp("01.01 Оли")}));
    edited.load(file, SortMode::Birthdays);
    EXPECT_EQ(edited.lines(), (Lines{cp("01.01 Оли"), cp("02.02 Пети")}));
    const std::string theirs = cp("03.03 Вани\n02.02 Пети\n");
    write(theirs);
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Taken);
    EXPECT_EQ(test::readAll(file), theirs);
    EXPECT_EQ(edited.lines(), (Lines{cp("02.02 Пети"), cp("03.03 Вани")}));
    // From then on the newer file is the one the window holds.
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Untouched);
    EXPECT_EQ(test::readAll(file), theirs);
    edited.put(-1, cp("04.04 Нины"));
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Written);
    EXPECT_EQ(test::readAll(file), crlf({cp("02.02 Пети"), cp("03.03 Вани"), cp("04.04 Нины")}));
}

// Another program's rewrite that keeps the length and puts the content time
// back is still seen: the user's change goes into its lines, not over them.
TEST_F(EditedEventFileTest, ARewriteKeepingLengthAndTimeIsNoticed)
{
    write(crlf({cp("01.01 Оли"), cp("02.02 Пети")}));
    edited.load(file, SortMode::Birthdays);
    edited.put(-1, cp("03.03 Вани"));
    ASSERT_TRUE(test::waitPastStatusTime(file));
    test::rewriteKeepingTimes(file, crlf({cp("01.01 Оля"), cp("02.02 Пети")}));
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Merged);
    EXPECT_EQ(test::readAll(file), crlf({cp("01.01 Оля"), cp("02.02 Пети"), cp("03.03 Вани")}));
}

TEST_F(EditedEventFileTest, AFileWithANulIsReadToItAndNeverWritten)
{
    std::string bytes = crlf({cp("01.01 Оли"), cp("02.02 Пети")});
    bytes += cp("03.03 ") + std::string(1, '\0') + cp("Вани\r\n");
    write(bytes);
    EXPECT_EQ(edited.load(file, SortMode::Birthdays), EditedEventFile::Load::CutAtNul);
    EXPECT_FALSE(edited.whole());
    EXPECT_EQ(edited.lines(), (Lines{cp("01.01 Оли"), cp("02.02 Пети"), "03.03 "}));
    edited.put(-1, cp("04.04 Нины"));
    EXPECT_THROW(edited.save(), AppError);
    EXPECT_EQ(test::readAll(file), bytes);
}

TEST_F(EditedEventFileTest, AHugeFileOfZerosIsReadOnlyToItsFirstNul)
{
    write(cp("01.01 Оли\r\n"));
    fs::resize_file(file, std::uintmax_t(2) << 30); // sparse: costs no disk
    EXPECT_EQ(edited.load(file, SortMode::Birthdays), EditedEventFile::Load::CutAtNul);
    EXPECT_EQ(edited.lines(), Lines{cp("01.01 Оли")});
    EXPECT_THROW(edited.save(), AppError);
    EXPECT_EQ(fs::file_size(file), std::uintmax_t(2) << 30);
}

TEST_F(EditedEventFileTest, APathSwappedForALinkToAnotherFileIsNoticed)
{
    write(crlf({cp("01.01 Оли")}));
    edited.load(file, SortMode::Birthdays);
    EXPECT_FALSE(edited.pathNowNamesAnotherFile());
    // A replacement by a text editor keeps the path naming the same place.
    write(crlf({cp("01.01 Оли"), cp("02.02 Пети")}));
    EXPECT_FALSE(edited.pathNowNamesAnotherFile());
    const fs::path other = dir / "other.txt";
    test::writeAll(other, "x\r\n");
    fs::remove(file);
    fs::create_symlink(other, file);
    EXPECT_TRUE(edited.pathNowNamesAnotherFile());
}

TEST_F(EditedEventFileTest, DiscardedChangesGoBackToTheLinesLastLoadedOrSaved)
{
    write(crlf({cp("01.01 Оли"), cp("02.02 Пети")}));
    edited.load(file, SortMode::Birthdays);
    edited.put(0, cp("01.01 Ольги"));
    edited.erase(1);
    EXPECT_TRUE(edited.changed());
    edited.discardChanges();
    EXPECT_FALSE(edited.changed());
    EXPECT_EQ(edited.lines(), (Lines{cp("01.01 Оли"), cp("02.02 Пети")}));
    // A line put back as it was is no change.
    edited.put(1, cp("02.02 Пети"));
    EXPECT_FALSE(edited.changed());
}

} // namespace
} // namespace zor::events

namespace zor::events {
namespace {

// A UTF-8 file is written back in UTF-8: its mark, its line end and every
// untouched line's bytes as they were; the changed line in UTF-8 too.
TEST_F(EditedEventFileTest, AUtf8FileIsWrittenBackInUtf8ByteForByte)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string bom(utf8Bom);
    struct Case {
        const char* name;
        std::string mark;
        std::string end;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"CR LF", "", "\r\n", TextEncoding::Utf8},
        {"LF", "", "\n", TextEncoding::Utf8},
        {"CR", "", "\r", TextEncoding::Utf8},
        {"mark, CR LF", bom, "\r\n", TextEncoding::Utf8WithBom},
        {"mark, LF", bom, "\n", TextEncoding::Utf8WithBom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string e = c.end;
        write(c.mark + "02.02 Пети " + emoji + e + "01.01 Оли ё" + e + "03.03 Вани" + e);
        edited.load(file, SortMode::Birthdays);
        EXPECT_EQ(edited.encoding(), c.encoding);
        ASSERT_EQ(edited.lines().size(), 3u);
        EXPECT_EQ(edited.lines()[0], cp("01.01 Оли ё"));
        EXPECT_EQ(edited.lines()[1], cp("02.02 Пети ") + "\n" + emoji);

        // Unchanged: only sorted on screen, the file as it was.
        const std::string before = test::readAll(file);
        EXPECT_EQ(edited.save(), EditedEventFile::Saved::Untouched);
        EXPECT_EQ(test::readAll(file), before);

        edited.put(2, cp("03.03 Вани и ") + utf8form::fromUtf8(emoji));
        edited.put(-1, cp("04.04 Нины"));
        EXPECT_EQ(edited.save(), EditedEventFile::Saved::Written);
        EXPECT_EQ(test::readAll(file), c.mark + "01.01 Оли ё" + e + "02.02 Пети " + emoji + e + "03.03 Вани и "
                                           + emoji + e + "04.04 Нины" + e);
    }
}

// A file with the mark whose rest is no UTF-8 reads as Windows-1251 after
// the mark and keeps the mark when the user's change is written.
TEST_F(EditedEventFileTest, AMarkBeforeWindows1251IsNeverRewrittenUnasked)
{
    const std::string bytes = std::string(utf8Bom) + cp("02.02 Пети\n01.01 Оли\n");
    write(bytes);
    edited.load(file, SortMode::Birthdays);
    EXPECT_EQ(edited.encoding(), TextEncoding::Cp1251AfterBom);
    EXPECT_EQ(edited.lines(), (Lines{cp("01.01 Оли"), cp("02.02 Пети")}));
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Untouched);
    EXPECT_EQ(test::readAll(file), bytes);

    edited.put(-1, utf8form::fromUtf8("03.03 \xF0\x9F\x98\x80"));
    EXPECT_THROW(edited.save(), AppError); // no place for it in Windows-1251
    EXPECT_EQ(test::readAll(file), bytes);
    edited.discardChanges();

    edited.put(-1, cp("03.03 Вани"));
    EXPECT_EQ(edited.save(), EditedEventFile::Saved::Written);
    EXPECT_EQ(test::readAll(file), std::string(utf8Bom) + cp("01.01 Оли\n02.02 Пети\n03.03 Вани\n"));
}

// A line that carries a character Windows-1251 lacks is never written into a
// file that holds Windows-1251: the save is refused naming the character, and
// the file stays as it is.
TEST_F(EditedEventFileTest, ACharacterWindows1251LacksIsRefusedByName)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string greek = "\xCE\xB1";
    const struct {
        const char* name;
        std::string before;    // the file as loaded
        std::string meanwhile; // another program's write before the save, or nothing
    } cases[] = {
        {"mark before Windows-1251", std::string(utf8Bom) + cp("01.01 Оли\r\n"), ""},
        {"UTF-8, then Windows-1251 from another program", "01.01 Оли ё\n", cp("01.01 Оли\r\n02.02 Пети\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.before);
        edited.load(file, SortMode::Birthdays);
        edited.put(-1, utf8form::fromUtf8("03.03 " + emoji + " и " + greek));
        if (!c.meanwhile.empty())
            write(c.meanwhile);
        const std::string left = test::readAll(file);
        try {
            edited.save();
            ADD_FAILURE() << "saved";
        } catch (const AppError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("«" + emoji + "»"), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
        EXPECT_EQ(test::readAll(file), left);
        EXPECT_THROW((void)edited.bytes(), AppError);
    }
}

// The read-only load and the search see a UTF-8 file's lines in their
// Windows-1251 form, with the encoding.
TEST_F(EditedEventFileTest, TheReadOnlyLoadTellsTheEncoding)
{
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"UTF-8", "01.01 Оли\n", TextEncoding::Utf8},
        {"mark", std::string(utf8Bom) + "01.01 Оли\n", TextEncoding::Utf8WithBom},
        {"Windows-1251", cp("01.01 Оли\n"), TextEncoding::Cp1251},
        {"mark, Windows-1251", std::string(utf8Bom) + cp("01.01 Оли\n"), TextEncoding::Cp1251AfterBom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        TextEncoding encoding{};
        EXPECT_EQ(loadEventFileLines(file, &encoding), Lines{cp("01.01 Оли")});
        EXPECT_EQ(encoding, c.encoding);
    }
}

} // namespace
} // namespace zor::events
