#include "platform/core/Clock.h"

#include <atomic>
#include <ctime>

namespace zor {

LocalTime SystemClock::now() const
{
    using namespace std::chrono;
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    const local_days date{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)}
                          / day{static_cast<unsigned>(tm.tm_mday)}};
    return date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

namespace {

SystemClock systemClock;
std::atomic<Clock*> installed{&systemClock};

} // namespace

Clock& clock()
{
    return *installed.load();
}

Clock* installClock(Clock* c)
{
    return installed.exchange(c ? c : &systemClock);
}

std::chrono::year_month_day today()
{
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(clock().now())};
}

std::chrono::weekday todayWeekday()
{
    return std::chrono::weekday{std::chrono::floor<std::chrono::days>(clock().now())};
}

} // namespace zor
