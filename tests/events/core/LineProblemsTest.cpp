#include "events/core/LineProblems.h"

#include "EventTestSupport.h"
#include "platform/core/Utf8Form.h"
#include "events/core/LineReader.h"
#include "events/core/Scans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace zor::events;
using namespace zor::events::test;

namespace {

struct ProblemRow {
    SortMode mode;
    const char* line; // UTF-8
    std::optional<LineProblem> problem;
};

TEST(LineProblems, NameWhyTheScanCannotReadALine)
{
    const auto B = SortMode::Birthdays;
    const auto D = SortMode::Dates;
    const ProblemRow rows[] = {
        {B, "05.11.1975 Маши", std::nullopt},
        {B, "05.11 Маши", std::nullopt},
        {B, "29.02 Маши", std::nullopt},
        {B, "29.02.1976 Маши", std::nullopt},
        {B, "", std::nullopt},
        {B, "05.11", LineProblem::TooShort},
        {B, "Маша 05.11", LineProblem::NoDate},
        {B, "31.04 Маши", LineProblem::NoDate},
        {B, "05.11.19 Маши", LineProblem::YearNotNumber},
        {B, "29.02.1975 Маши", LineProblem::NoLeapDay},
        {D, "  08.03 Праздник", std::nullopt},
        {D, "  12.04.1961 Старт", std::nullopt},
        {D, "Вс08.08 Праздник", std::nullopt},
        {D, "  08.03", LineProblem::TooShort},
        {D, "Вс08.0", LineProblem::TooShort},
        {D, "  08/03 x", LineProblem::NoDate},
        {D, "  12.04.19xx Старт", LineProblem::YearNotNumber},
        {D, "  29.02.1975 x", LineProblem::NoLeapDay},
        {D, "Xy08.08 x", LineProblem::UnknownWeekday},
        {D, "Вс32.08 x", LineProblem::NoDate},
        {D, "П+49 Троица", std::nullopt},
        {D, "З-2 Страстная пятница", std::nullopt},
        {D, "П+0", std::nullopt},
        {D, "П+", LineProblem::NoEasterDays},
        {D, "П+1000 x", LineProblem::NoEasterDays},
        {D, "Пx7 x", LineProblem::NoEasterDays},
        {D, "З7 x", LineProblem::NoEasterDays},
        {D, "Пн08.0", LineProblem::TooShort},          // "Пн" is a weekday, not Easter
        {D, "05.01 День рождения Маши", std::nullopt}, // a fixed date without its two blanks
        {D, "05.01.1990 Маши", std::nullopt},
        {D, "05.01", std::nullopt},
        {D, "05.01.1990", std::nullopt},
        {D, "32.01 Маши", LineProblem::NoDate},
        {D, "05.01Маши", LineProblem::NoDate},
        {D, "5.01 Маши", LineProblem::NoDate},
        {D, "2024 год", LineProblem::NoDate},
        {D, "05.01.90 Маши", LineProblem::YearNotNumber},
        {D, "29.02.1975 Маши", LineProblem::NoLeapDay},
        {B, "05.11 Ма\x1aши", LineProblem::EndOfContent},
        {B, "\x1a", LineProblem::EndOfContent},
        {D, "  29.02.1975 \x1a", LineProblem::EndOfContent}, // not merely a wrong date: it is cut
        {D, "Вс08.08 a\nb", LineProblem::LineEnd},
        {B, "05.11 a\rb", std::nullopt}, // a CR without LF stays in the line
    };
    for (const ProblemRow& r : rows)
        EXPECT_EQ(lineProblem(cp(r.line), r.mode), r.problem) << r.line;

    const std::string longest = "05.11 " + std::string(MaxLineBytes - 6, 'x');
    EXPECT_EQ(lineProblem(longest, B), std::nullopt);
    EXPECT_EQ(lineProblem(longest + "x", B), LineProblem::TooLong);
    EXPECT_EQ(lineProblem("  " + longest + "x", D), LineProblem::TooLong);

    // Byte 0A that carries a character of a UTF-8 file is no line end; the
    // limit counts the carried bytes.
    const std::string carried = zor::utf8form::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        std::string line;
        std::optional<LineProblem> problem;
    } carriedRows[] = {
        {cp("Вс08.08 ") + carried, std::nullopt},
        {cp("Вс08.08 ") + carried + "\nb", LineProblem::LineEnd},
        {"  " + longest.substr(0, longest.size() - 6) + carried, LineProblem::TooLong},
        {"  " + longest.substr(0, longest.size() - 7) + carried, std::nullopt},
    };
    for (const auto& r : carriedRows) {
        SCOPED_TRACE(r.line.size());
        EXPECT_EQ(lineProblem(r.line, D), r.problem);
    }
}

// The marks must name exactly the lines the scans do not read whole and list,
// but for a 29 February of a year that had none, which the scans list in the
// next leap year. Each line of many layouts, alone in a file, is scanned over a
// look-ahead within which every date comes round (29 February within eight
// years, a floating date a week after its start).
class LineProblemsAgainstTheScans : public EventFilesTest {
protected:
    static constexpr std::int32_t EveryDate = 8 * 366 + 8;
    static constexpr auto Today = ymd(2023, 3, 1);

    // The line is followed by one too short for either scan, so that the
    // scans list the line alone, and their reader shows whether it gave the
    // line back whole and went on after it.
    bool scansRead(const std::string& line, SortMode mode)
    {
        const std::string next = "x";
        const std::string path = writeBytes("events.txt", line + "\r\n" + next + "\r\n");
        EventFileReader reader{path};
        std::string first, second;
        if (!(reader.next(first) && first == line && reader.next(second) && second == next))
            return false;
        if (mode == SortMode::Birthdays)
            ScanBirth(Today, EveryDate, path, dir(), false);
        else
            ScanDates(Today, EveryDate, path);
        return !takeEntries().empty();
    }

    // Marked or not as the scans treat the line.
    void expectAgreement(const std::string& line, SortMode mode)
    {
        const auto problem = lineProblem(line, mode);
        const bool marksRead = !problem || problem == LineProblem::NoLeapDay;
        const bool read = scansRead(line, mode);
        if (marksRead != read)
            ADD_FAILURE() << "marked " << (problem ? static_cast<int>(*problem) : -1) << ", the scans "
                          << (read ? "read" : "do not read") << " the bytes " << hex(line);
    }

    static std::string hex(const std::string& bytes)
    {
        std::string out;
        char buf[4];
        for (const char c : bytes) {
            std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
            out += buf;
        }
        return out;
    }
};

TEST_F(LineProblemsAgainstTheScans, AMarkedLineIsOneTheScansNeverList)
{
    const std::vector<std::string> dates = {"05.11", "29.02", "31.04", "00.01", "32.01", "01.13", "5.11.", "05/11",
                                            "ab.cd"};
    const std::vector<std::string> years = {"", ".1975", ".1976", ".19", ".19xx", ".0000", ".-001"};
    const std::vector<std::string> tails = {"", " Маши", "x"};
    const std::vector<std::string> weekdays = {"Вс", "Пн", "Xy", "вс"};
    for (const std::string& date : dates)
        for (const std::string& tail : tails) {
            for (const std::string& year : years) {
                const std::string birth = cp(date + year + tail);
                for (const auto& [line, mode] : {std::pair{birth, SortMode::Birthdays},
                                                 std::pair{"  " + birth, SortMode::Dates},
                                                 std::pair{birth, SortMode::Dates}}) {
                    SCOPED_TRACE(utf8(line));
                    expectAgreement(line, mode);
                }
            }
            for (const std::string& weekday : weekdays) {
                const std::string floating = cp(weekday + date + tail);
                SCOPED_TRACE(utf8(floating));
                expectAgreement(floating, SortMode::Dates);
            }
        }
}

// Every byte but NUL (which the window's load never leaves in a line) in
// every position of each layout, and after its end.
TEST_F(LineProblemsAgainstTheScans, EveryByteInEveryPositionIsMarkedAsTheScansReadIt)
{
    const std::pair<const char*, SortMode> layouts[] = {
        {"05.11.1975 Маши", SortMode::Birthdays},  {"05.11 Маши", SortMode::Birthdays},
        {"29.02.1976 Оли", SortMode::Birthdays},   {"  12.04.1961 Старт", SortMode::Dates},
        {"  08.03 Праздник", SortMode::Dates},      {"Вс08.08 Праздник", SortMode::Dates},
        {"08.03 Праздник", SortMode::Dates},        {"12.04.1961 Старт", SortMode::Dates},
    };
    for (const auto& [utf8Line, mode] : layouts) {
        const std::string base = cp(utf8Line);
        for (std::size_t pos = 0; pos <= base.size(); ++pos)
            for (int b = 0x01; b <= 0xFF; ++b) {
                std::string line = base;
                if (pos < line.size())
                    line[pos] = static_cast<char>(b);
                else
                    line += static_cast<char>(b);
                expectAgreement(line, mode);
            }
    }
}

TEST_F(LineProblemsAgainstTheScans, LinesBelowAnEndOfContentAreMarkedAsNeverReached)
{
    const std::vector<std::string> lines = {cp("05.11 Маши"), cp("06.11 Пе\x1aти"), cp("07.11 Оли"), cp("Маша")};
    EXPECT_EQ(lineProblems(lines, SortMode::Birthdays),
              (std::vector<std::optional<LineProblem>>{std::nullopt, LineProblem::EndOfContent,
                                                       LineProblem::AfterEndOfContent,
                                                       LineProblem::AfterEndOfContent}));
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    ScanBirth(Today, EveryDate, writeBytes("events.txt", bytes), dir(), false);
    const std::vector<Entry> entries = takeEntries();
    ASSERT_EQ(entries.size(), 2u); // the first line and the part of the second before 1A
    EXPECT_NE(entries[1].text.find("Пе"), std::string::npos);
    EXPECT_EQ(entries[1].text.find("ти"), std::string::npos);
}

} // namespace
