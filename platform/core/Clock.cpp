#include "platform/core/Clock.h"

#include <atomic>
#include <ctime>

namespace zor {

namespace {

LocalTime localOf(std::time_t t)
{
    using namespace std::chrono;
    std::tm tm{};
    localtime_r(&t, &tm);
    const local_days date{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)}
                          / day{static_cast<unsigned>(tm.tm_mday)}};
    return date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

} // namespace

ClockReading SystemClock::read() const
{
    using namespace std::chrono;
    const sys_seconds utc = floor<seconds>(system_clock::now());
    return {utc, localOf(system_clock::to_time_t(utc))};
}

LocalTime SystemClock::toLocal(std::chrono::sys_seconds utc) const
{
    return localOf(std::chrono::system_clock::to_time_t(utc));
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
