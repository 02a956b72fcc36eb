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
    const year y = beforeToday(today, dm) ? today.year() + years{1} : today.year();
    return dateIn(y, dm);
}

std::optional<sys_days> floatingEventDate(year_month_day today, DayMonth start, unsigned weekday)
{
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    // A start day before today's may still lead to a day from today on.
    if (const auto s = dateIn(today.year(), start)) {
        const sys_days e = onOrAfter(*s, weekday);
        if (e >= sys_days{today})
            return e;
    } else if (!beforeToday(today, start)) {
        return std::nullopt; // not passed, yet no date this year
    }
    const auto s = dateIn(today.year() + years{1}, start);
    if (!s)
        return std::nullopt;
    return onOrAfter(*s, weekday);
}

} // namespace zor::events
