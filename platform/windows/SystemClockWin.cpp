#include "platform/core/Clock.h"

#include "platform/windows/ZoneRules.h"

#include <mutex>

namespace zor {

namespace {

std::mutex zoneMutex;
// The zone of the last read; the rules of one year of it, kept while the
// zone and the year stay the same.
DYNAMIC_TIME_ZONE_INFORMATION zone{};
bool zoneRead = false;
ZoneYearCache rules;

SystemClock systemClock;

// Called with zoneMutex held.
void rereadZone()
{
    // The system's zone as it is now: a zone or daylight-saving setting
    // changed in the control panel shows at the next read.
    DYNAMIC_TIME_ZONE_INFORMATION now{};
    if (::GetDynamicTimeZoneInformation(&now) == TIME_ZONE_ID_INVALID)
        return;
    if (!zoneRead || !sameZone(now, zone))
        rules = {};
    zone = now;
    zoneRead = true;
}

} // namespace

ClockReading SystemClock::read() const
{
    using namespace std::chrono;
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const sys_seconds utc = utcOfFileTime(now);
    const std::lock_guard lock(zoneMutex);
    rereadZone();
    return {utc, localIn(zone, rules, utc)};
}

LocalTime SystemClock::toLocal(std::chrono::sys_seconds utc) const
{
    const std::lock_guard lock(zoneMutex);
    if (!zoneRead)
        rereadZone();
    return localIn(zone, rules, utc);
}

template <>
Slot<Clock>& slotOf<Clock>()
{
    static constinit Slot<Clock> slot{systemClock};
    return slot;
}

} // namespace zor
