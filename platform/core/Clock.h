#pragma once
// The current local date and time, behind an interface so that tests can set
// and advance it.

#include <chrono>

namespace zor {

using LocalTime = std::chrono::local_seconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The machine's clock in the local time zone.
class SystemClock final : public Clock {
public:
    LocalTime now() const override;
};

// The clock every "now" of the program asks; the system clock unless a test
// installed another. Returns the previous one.
Clock& clock();
Clock* installClock(Clock* clock);

// Today's date: the current local date without a time of day.
std::chrono::year_month_day today();

// Day of the week of the current local date.
std::chrono::weekday todayWeekday();

} // namespace zor
