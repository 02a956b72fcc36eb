#include "events/core/LineProblems.h"

#include "EventTestSupport.h"
#include "events/core/Scans.h"

#include <gtest/gtest.h>

#include <string>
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
    };
    for (const ProblemRow& r : rows)
        EXPECT_EQ(lineProblem(cp(r.line), r.mode), r.problem) << r.line;
}

// The marks must name exactly the lines the scans never list, but for a 29
// February of a year that had none, which the scans list in the next leap
// year. Each line of many layouts, alone in a file, is scanned over a
// look-ahead within which every date comes round (29 February within eight
// years, a floating date a week after its start).
class LineProblemsAgainstTheScans : public EventFilesTest {
protected:
    static constexpr std::int32_t EveryDate = 8 * 366 + 8;
    static constexpr auto Today = ymd(2023, 3, 1);

    bool listed(const std::string& line, SortMode mode)
    {
        const std::string path = writeBytes("events.txt", line + "\r\n");
        if (mode == SortMode::Birthdays)
            ScanBirth(Today, EveryDate, path, dir(), false);
        else
            ScanDates(Today, EveryDate, path);
        return !takeEntries().empty();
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
                                                 std::pair{"  " + birth, SortMode::Dates}}) {
                    SCOPED_TRACE(utf8(line));
                    const auto problem = lineProblem(line, mode);
                    EXPECT_EQ(!problem || problem == LineProblem::NoLeapDay, listed(line, mode));
                }
            }
            for (const std::string& weekday : weekdays) {
                const std::string floating = cp(weekday + date + tail);
                SCOPED_TRACE(utf8(floating));
                EXPECT_EQ(!lineProblem(floating, SortMode::Dates).has_value(), listed(floating, SortMode::Dates));
            }
        }
}

} // namespace
