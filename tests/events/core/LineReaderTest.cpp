#include "events/core/LineReader.h"

#include "EventTestSupport.h"
#include "events/core/Scans.h"
#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace zor::events;
using zor::events::test::EventFilesTest;

namespace {

class LineReaderTest : public EventFilesTest {
protected:
    std::vector<std::string> read(const std::string& bytes)
    {
        EventFileReader reader(writeBytes("f.txt", bytes));
        EXPECT_TRUE(reader.ok());
        std::vector<std::string> lines;
        std::string line;
        while (reader.next(line))
            lines.push_back(line);
        EXPECT_FALSE(reader.next(line)) << "the content stays ended";
        return lines;
    }
};

const std::string X399(399, 'x');
const std::string Y100(100, 'y');
const std::string Y399(399, 'y');

TEST_F(LineReaderTest, ByteRules)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF only", "ab\ncd\n", {"ab", "cd"}},
        {"no final line end", "ab\r\ncd", {"ab", "cd"}},
        {"lone CR stays in the line", "a\rb\r\ncd\r", {"a\rb", "cd\r"}},
        {"CR before CR LF", "a\r\r\nb", {"a\r", "b"}},
        {"NUL is an ordinary byte", "a\0b\r\nc"s, {"a\0b"s, "c"}},
        {"empty file", "", {}},
        {"empty first line", "\r\nab\r\n", {}},
        {"third line empty", "a\r\nb\r\n\r\nc\r\n", {"a", "b"}},
        {"empty line ended by LF", "a\n\nb\n", {"a"}},
        {"1A mid third line", "a\r\nb\r\nc\x1A" "d\r\ne\r\n", {"a", "b", "c"}},
        {"1A at a line start", "a\r\n\x1A" "b\r\n", {"a"}},
        {"399 bytes", X399 + "\r\nz", {X399, "z"}},
        {"399 bytes and LF", X399 + "\nz", {X399, "z"}},
        {"400 bytes: the rest is an empty line", X399 + "L\r\nz\r\n", {X399}},
        {"500 bytes", X399 + "L" + Y100 + "\r\nz", {X399, Y100, "z"}},
        {"800 bytes", X399 + "L" + Y399 + "M\r\nz", {X399, Y399}},
        {"lone CR as the 400th byte is lost", X399 + "\rtail\r\n", {X399, "tail"}},
        {"1A as the 400th byte ends the content", X399 + "\x1A" "tail", {X399}},
        {"CR as the 399th byte before the 400th", X399.substr(1) + "\rQtail", {X399.substr(1) + "\r", "tail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.bytes), c.lines);
    }
}

// A UTF-8 file's lines come in their Windows-1251 form, the limit counted
// there; a character Windows-1251 lacks is carried and never cut.
TEST_F(LineReaderTest, Utf8FilesGiveTheirWindows1251Form)
{
    using zor::TextEncoding;
    using zor::events::test::cp;
    const std::string bom(zor::utf8Bom);
    const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600
    const std::string carried = "\n" + emoji;
    std::string ya398;
    for (int i = 0; i < 398; ++i)
        ya398 += "я";
    const std::string ya399 = ya398 + "я";
    const std::string ya400 = ya399 + "я";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        TextEncoding encoding;
    } cases[] = {
        {"floating date", "Вс08.08 a\r\nb", {cp("Вс08.08 a"), "b"}, TextEncoding::Utf8},
        {"the mark is no text", bom + "ab\r\ncd", {"ab", "cd"}, TextEncoding::Utf8WithBom},
        {"the mark alone", bom, {}, TextEncoding::Utf8WithBom},
        {"a character Windows-1251 lacks", "a" + emoji + "ё\n", {"a" + carried + cp("ё")}, TextEncoding::Utf8},
        {"399 letters of two bytes each", ya399 + "\r\nz", {cp(ya399), "z"}, TextEncoding::Utf8},
        {"the 400th letter is lost", ya400 + "Qz\r\n", {cp(ya399), "Qz"}, TextEncoding::Utf8},
        {"400 letters: the rest is an empty line", ya400 + "\nz", {cp(ya399)}, TextEncoding::Utf8},
        {"a carried character across the limit is lost whole", ya398 + emoji + "z\n",
         {cp(ya398), "z"}, TextEncoding::Utf8},
        {"a carried character that fits", "x" + ya398.substr(0, 393 * 2) + emoji + "\n",
         {"x" + cp(ya398.substr(0, 393 * 2)) + carried}, TextEncoding::Utf8},
        {"the mark before Windows-1251", bom + cp("Пн01.03 Привет\r\n"), {cp("Пн01.03 Привет")},
         TextEncoding::Cp1251AfterBom},
        {"Windows-1251 without the mark", cp("Пн01.03 Привет\r\n"), {cp("Пн01.03 Привет")}, TextEncoding::Cp1251},
        {"UTF-8 and a Windows-1251 line", "я\n" + cp("я\n"), {"\xD1\x8F", cp("я")}, TextEncoding::Cp1251},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.bytes), c.lines);
        EXPECT_EQ(EventFileReader(writeBytes("f.txt", c.bytes)).encoding(), c.encoding);
    }
}

TEST_F(LineReaderTest, LineEndAcrossTheReadBuffer)
{
    // 655 lines of 100 bytes, then a CR at byte 65536 of the file: the reader
    // refills its buffer between CR and LF (and between CR and the next byte).
    for (const char* afterCr : {"\n", "x\r\n"}) {
        SCOPED_TRACE(afterCr);
        std::string bytes;
        std::vector<std::string> expected;
        for (int i = 0; i < 655; ++i) {
            expected.push_back(std::string(98, static_cast<char>('a' + i % 26)));
            bytes += expected.back() + "\r\n";
        }
        bytes += std::string(35, 'q') + "\r" + afterCr + "tail";
        ASSERT_EQ(bytes[65535], '\r');
        expected.push_back(std::string(35, 'q') + (afterCr[0] == 'x' ? "\rx" : ""));
        expected.push_back("tail");
        EXPECT_EQ(read(bytes), expected);
    }
}

TEST_F(LineReaderTest, MissingFileHasNoLines)
{
    EventFileReader reader(dir() / "none.txt");
    EXPECT_FALSE(reader.ok());
    std::string line = "old";
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(line.empty());
}

// An event file that is a named pipe, a socket, a device or a folder does not
// open: the reader has no lines, both scans add nothing, and none of them waits.
TEST_F(LineReaderTest, WhatIsNotARegularFileDoesNotOpenAndNothingWaits)
{
    using zor::events::test::takeEntries;
    using zor::events::test::ymd;
    // The reader and the date scan read p, the birthday scan births.
    const auto outcomes = [&](const std::filesystem::path& p, const std::filesystem::path& births) {
        const auto entries = [] { return std::to_string(takeEntries().size()); };
        return std::vector<std::optional<std::string>>{
            zor::test::runWithDeadline([&] {
                EventFileReader reader(p);
                std::string lines = reader.ok() ? "open" : "not open";
                std::string line;
                while (reader.next(line))
                    lines += ";" + line;
                return lines;
            }),
            zor::test::runWithDeadline([&] {
                ScanDates(ymd(2024, 3, 5), 20, p.string());
                return entries();
            }),
            zor::test::runWithDeadline([&] {
                ScanBirth(ymd(2024, 3, 5), 20, births.string(), dir(), false);
                return entries();
            }),
        };
    };

    std::vector<zor::test::OddFile> cases = zor::test::oddFiles();
    cases.push_back({"/dev/zero itself", nullptr});
    for (const zor::test::OddFile& odd : cases) {
        SCOPED_TRACE(odd.name);
        std::filesystem::path p = "/dev/zero";
        if (odd.make) {
            p = dir() / "events.txt";
            std::filesystem::remove_all(dir() / "events.txt.target");
            std::filesystem::remove_all(p);
            if (!odd.make(p)) {
                std::cout << "cannot make a " << odd.name << " here; not tried\n";
                continue;
            }
        }
        const std::vector<std::optional<std::string>> expected = {"not open", "0", "0"};
        EXPECT_EQ(outcomes(p, p), expected);
    }

    // Through a link, a regular file reads as ever.
    std::filesystem::remove_all(dir() / "events.txt");
    std::filesystem::create_symlink(writeBytes("real/dates.txt", "  08.03 March\r\n"), dir() / "events.txt");
    std::filesystem::create_symlink(writeBytes("real/births.txt", "08.03 Ivan\r\n"), dir() / "births.txt");
    const std::vector<std::optional<std::string>> expected = {"open;  08.03 March", "1", "1"};
    EXPECT_EQ(outcomes(dir() / "events.txt", dir() / "births.txt"), expected);
}

} // namespace
