#pragma once
// The dates of the event calendar: whole days, the day and month as a line
// holds them, weekdays numbered Monday 1 to Sunday 7, and the year in which
// an event is taken (the current one, or the next once it has passed, and
// on from there to the first year that has the date, for 29 February).

#include <chrono>
#include <optional>
#include <string_view>

namespace zor::events {

// A day and a month as written, not yet checked against a calendar.
struct DayMonth {
    unsigned day = 0;
    unsigned month = 0;
    bool operator==(const DayMonth&) const = default;
};

// Five bytes "dd.MM": two digits, ".", two digits. Nothing for other text.
inline std::optional<DayMonth> parseDayMonth(std::string_view b)
{
    const auto digit = [&b](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i]) - '0'); };
    if (b.size() != 5 || b[2] != '.')
        return std::nullopt;
    const unsigned d1 = digit(0), d2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (d1 > 9 || d2 > 9 || m1 > 9 || m2 > 9)
        return std::nullopt;
    return DayMonth{d1 * 10 + d2, m1 * 10 + m2};
}

// 1 for Monday to 7 for Sunday.
unsigned weekdayNumber(std::chrono::sys_days day);

// A fixed date: the day and month this year, or next year once it has passed
// (by month, then day). When the year so chosen has no such day, as 29
// February outside leap years, the next year that has it. Nothing when the
// day and month are a date in no year.
std::optional<std::chrono::sys_days> fixedEventDate(std::chrono::year_month_day today, DayMonth dm);

// A floating date: the first day on or after the start day that is the given
// weekday (1 to 7), the first such day from today on, whichever year's start
// day leads to it (last year's, late in December, may lead into January);
// a start day the year does not have (29 February) is taken in the next year
// that has it. The day found may lie in the month after the start day's.
// Nothing when the start day is a date in no year.
std::optional<std::chrono::sys_days> floatingEventDate(std::chrono::year_month_day today, DayMonth start,
                                                       unsigned weekday);

} // namespace zor::events
