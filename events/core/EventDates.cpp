#include "events/core/EventDates.h"

namespace zor::events {

using namespace std::chrono;

namespace {

std::optional<sys_days> dateIn(year y, DayMonth dm)
{
    const year_month_day d{y, month{dm.month}, day{dm.day}};
    if (!d.ok())
        return std::nullopt;
    return sys_days{d};
}

// Whether the day and month come before today's in the calendar order of a year.
bool beforeToday(year_month_day today, DayMonth dm)
{
    const unsigned m = static_cast<unsigned>(today.month());
    const unsigned d = static_cast<unsigned>(today.day());
    return dm.month < m || (dm.month == m && dm.day < d);
}

// The first year from the given one on in which the day and month are a
// date. Only 29 February needs the search; eight years cover the longest
// run without one (2096 to 2104). Nothing for a day and month that are a
// date in no year, such as 31 April.
std::optional<year> firstYearWith(year from, DayMonth dm)
{
    for (int i = 0; i <= 8; ++i) {
        const year y = from + years{i};
        if (year_month_day{y, month{dm.month}, day{dm.day}}.ok())
            return y;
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
    const auto y = firstYearWith(from, dm);
    if (!y)
        return std::nullopt;
    return dateIn(*y, dm);
}

std::optional<sys_days> floatingEventDate(year_month_day today, DayMonth start, unsigned weekday)
{
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    // Last year's start day first: one late in December may lead to a day
    // in January that is still to come. A start day before today's may
    // still lead to a day from today on; when its day has passed, the next
    // year with the start day gives one that has not, so the loop ends soon.
    year from = today.year() - years{1};
    for (;;) {
        const auto y = firstYearWith(from, start);
        if (!y)
            return std::nullopt;
        const sys_days e = onOrAfter(*dateIn(*y, start), weekday);
        if (e >= sys_days{today})
            return e;
        from = *y + years{1};
    }
}

} // namespace zor::events
