#include "events/core/EventDates.h"

namespace zor::events {

using namespace std::chrono;

namespace {

// Whether the day and month come before today's in the calendar order of a year.
bool beforeToday(year_month_day today, DayMonth dm)
{
    const unsigned m = static_cast<unsigned>(today.month());
    const unsigned d = static_cast<unsigned>(today.day());
    return dm.month < m || (dm.month == m && dm.day < d);
}

// The day and month in the first year from the given one on that has them.
// Only 29 February is missing from some years; eight years cover the longest
// run without one (2096 to 2104). Nothing for a day and month that are a
// date in no year, such as 31 April.
std::optional<year_month_day> firstDateFrom(year from, DayMonth dm)
{
    const bool leapDay = dm.month == 2 && dm.day == 29;
    for (int i = 0; i <= (leapDay ? 8 : 0); ++i) {
        const year_month_day d{from + years{i}, month{dm.month}, day{dm.day}};
        if (d.ok())
            return d;
    }
    return std::nullopt;
}

sys_days onOrAfter(sys_days start, unsigned weekday)
{
    const unsigned w = weekdayNumber(start);
    const unsigned k = (weekday + 7 - w) % 7;
    return start + days{k};
}

} // namespace

unsigned weekdayNumber(sys_days day)
{
    return weekday{day}.iso_encoding();
}

std::optional<sys_days> fixedEventDate(year_month_day today, DayMonth dm)
{
    const year from = beforeToday(today, dm) ? today.year() + years{1} : today.year();
    if (const auto d = firstDateFrom(from, dm))
        return sys_days{*d};
    return std::nullopt;
}

std::optional<sys_days> floatingEventDate(year_month_day today, DayMonth start, unsigned weekday)
{
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    // In January last year's start day comes first: one late in December may
    // lead to a day in January that is still to come (never later than the
    // 6th). A start day before today's may still lead to a day from today
    // on; when its day has passed, the next year with the start day gives one
    // that has not, so the loop ends soon.
    year from = today.month() == January ? today.year() - years{1} : today.year();
    for (;;) {
        const auto s = firstDateFrom(from, start);
        if (!s)
            return std::nullopt;
        const sys_days e = onOrAfter(sys_days{*s}, weekday);
        if (e >= sys_days{today})
            return e;
        from = s->year() + years{1};
    }
}

} // namespace zor::events
