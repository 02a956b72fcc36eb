#include "events/core/LineProblems.h"

#include "platform/core/Utf8Form.h"

#include "events/core/DateLine.h"
#include "events/core/Easter.h"
#include "events/core/EventDates.h"
#include "events/core/LineReader.h"
#include "platform/core/TextForms.h"

#include <chrono>

namespace zor::events {

namespace {

// A day and month that some year has (29 February included).
bool isDayOfSomeYear(DayMonth dm)
{
    using namespace std::chrono;
    return year_month_day(year(2000), month(dm.month), day(dm.day)).ok();
}

// A day and month read, with the year when the line has one.
std::optional<LineProblem> dateProblem(DayMonth dm, std::optional<std::int32_t> year)
{
    if (!isDayOfSomeYear(dm))
        return LineProblem::NoDate;
    if (year && dm.day == 29 && dm.month == 2 && !std::chrono::year(*year).is_leap())
        return LineProblem::NoLeapDay;
    return std::nullopt;
}

// The birthday layout: "dd.MM", then "." and a year, or anything else.
std::optional<LineProblem> birthLayoutProblem(std::string_view line)
{
    if (line.size() < 6)
        return LineProblem::TooShort;
    const auto dm = parseDayMonth(line.substr(0, 5));
    if (!dm)
        return LineProblem::NoDate;
    std::optional<std::int32_t> year;
    if (line[5] == '.') {
        year = settings::parseWholeNumber(line.substr(6, 4));
        if (!year)
            return LineProblem::YearNotNumber;
    }
    return dateProblem(*dm, year);
}

// A date-event line begun by a digit: a fixed date without its two blanks.
std::optional<LineProblem> withoutBlanksProblem(std::string_view line)
{
    const auto split = splitDateLine(line);
    if (!split)
        return line.size() > 5 && line[5] == '.' && parseDayMonth(line.substr(0, 5)) ? LineProblem::YearNotNumber
                                                                                       : LineProblem::NoDate;
    return dateProblem(split->dayMonth, split->year);
}

// What keeps the scans' line reader from reading the line whole; checked
// before the layout, since a date read from part of the line is no reading.
std::optional<LineProblem> readingProblem(std::string_view line)
{
    if (line.find('\x1a') != std::string_view::npos)
        return LineProblem::EndOfContent;
    // Byte 0A that carries a character of a UTF-8 file is no line end.
    for (std::size_t i = line.find('\n'); i != std::string_view::npos; i = line.find('\n', i + 1))
        if (utf8form::charLength(line, i) == 1)
            return LineProblem::LineEnd;
    if (line.size() > MaxLineBytes)
        return LineProblem::TooLong;
    return std::nullopt;
}

} // namespace

std::optional<LineProblem> lineProblem(std::string_view line, SortMode mode)
{
    if (line.empty())
        return std::nullopt;
    if (const auto problem = readingProblem(line))
        return problem;
    if (mode == SortMode::Birthdays)
        return birthLayoutProblem(line);
    if (beginsWithDigit(line))
        return withoutBlanksProblem(line);
    if (line[0] == ' ')
        return line.size() < 8 ? std::optional(LineProblem::TooShort) : birthLayoutProblem(line.substr(2));
    if (looksLikeEasterLine(line))
        return splitEasterLine(line) ? std::nullopt : std::optional(LineProblem::NoEasterDays);
    if (line.size() < 7)
        return LineProblem::TooShort;
    if (weekdayOfAbbreviation(line.substr(0, 2)) == 0)
        return LineProblem::UnknownWeekday;
    const auto start = parseDayMonth(line.substr(2, 5));
    if (!start || !isDayOfSomeYear(*start))
        return LineProblem::NoDate;
    return std::nullopt;
}

std::vector<std::optional<LineProblem>> lineProblems(const std::vector<std::string>& lines, SortMode mode)
{
    std::vector<std::optional<LineProblem>> out;
    out.reserve(lines.size());
    bool ended = false;
    for (const std::string& line : lines) {
        out.push_back(ended ? std::optional(LineProblem::AfterEndOfContent) : lineProblem(line, mode));
        ended = ended || out.back() == LineProblem::EndOfContent;
    }
    return out;
}

} // namespace zor::events
