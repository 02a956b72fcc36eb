#pragma once
// The current date and time, behind an interface so that tests can set and
// advance it, and give it a time zone of their own.

#include "platform/core/Installable.h"

#include <chrono>

namespace zor {

using LocalTime = std::chrono::local_seconds;

// One reading of the clock: the instant, and the local wall-clock time that
// the zone in force gives it. The instant never repeats as the wall-clock
// time does when daylight saving time ends.
struct ClockReading {
    std::chrono::sys_seconds utc;
    LocalTime local;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The current second.
    virtual ClockReading read() const = 0;
    // The local wall-clock time of an instant, in the zone of the last read().
    virtual LocalTime toLocal(std::chrono::sys_seconds utc) const = 0;

    // The current local time.
    LocalTime now() const { return read().local; }
};

// The machine's clock in the system's time zone, followed as it changes;
// each system's platform library defines it, and the slot below that holds it.
class SystemClock final : public Clock {
public:
    ClockReading read() const override;
    LocalTime toLocal(std::chrono::sys_seconds utc) const override;
};

// The clock every "now" of the program asks: the system clock unless a test
// installed another in its slot.
template <>
Slot<Clock>& slotOf<Clock>();
inline Clock& clock()
{
    return slotOf<Clock>().get();
}

// Today's date: the current local date without a time of day.
inline std::chrono::year_month_day today()
{
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(clock().now())};
}

// Day of the week of the current local date.
inline std::chrono::weekday todayWeekday()
{
    return std::chrono::weekday{std::chrono::floor<std::chrono::days>(clock().now())};
}

} // namespace zor
