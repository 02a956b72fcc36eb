#include "platform/windows/ZoneRules.h"

#include <cstring>
#include <cwchar>

namespace zor {

namespace {

using namespace std::chrono;

// FILETIME counts 100 ns from 1601-01-01.
constexpr std::int64_t TicksPerSecond = 10000000;
constexpr sys_days FileTimeEpoch = sys_days{year{1601} / January / 1};

TIME_ZONE_INFORMATION fixedRules(const DYNAMIC_TIME_ZONE_INFORMATION& zone)
{
    TIME_ZONE_INFORMATION tzi{};
    tzi.Bias = zone.Bias;
    std::memcpy(tzi.StandardName, zone.StandardName, sizeof tzi.StandardName);
    tzi.StandardDate = zone.StandardDate;
    tzi.StandardBias = zone.StandardBias;
    std::memcpy(tzi.DaylightName, zone.DaylightName, sizeof tzi.DaylightName);
    tzi.DaylightDate = zone.DaylightDate;
    tzi.DaylightBias = zone.DaylightBias;
    if (zone.DynamicDaylightTimeDisabled) {
        // "Adjust for daylight saving time" is off: standard time all year.
        tzi.StandardDate = {};
        tzi.DaylightDate = {};
        tzi.DaylightBias = 0;
    }
    return tzi;
}

const TIME_ZONE_INFORMATION& rulesFor(const DYNAMIC_TIME_ZONE_INFORMATION& zone, ZoneYearCache& cache, int y)
{
    if (cache.year == y)
        return cache.rules;
    TIME_ZONE_INFORMATION tzi{};
    if (zone.DynamicDaylightTimeDisabled || zone.TimeZoneKeyName[0] == L'\0'
        || !::GetTimeZoneInformationForYear(static_cast<USHORT>(y), const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone),
                                            &tzi))
        tzi = fixedRules(zone);
    cache.year = y;
    cache.rules = tzi;
    return cache.rules;
}

} // namespace

bool sameZone(const DYNAMIC_TIME_ZONE_INFORMATION& a, const DYNAMIC_TIME_ZONE_INFORMATION& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

sys_seconds utcOfFileTime(FILETIME t)
{
    const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    return sys_seconds{FileTimeEpoch.time_since_epoch()} + seconds{ticks / TicksPerSecond};
}

local_seconds localIn(const DYNAMIC_TIME_ZONE_INFORMATION& zone, ZoneYearCache& cache, sys_seconds utc)
{
    const sys_days day = floor<days>(utc);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{utc - day};
    const int y = static_cast<int>(date.year());
    // The system's calls take the years 1601 to 30827; outside them only the
    // zone's standard offset applies.
    const local_seconds standard = local_seconds{utc.time_since_epoch()} - minutes{zone.Bias};
    if (y < 1602 || y > 30826)
        return standard;
    SYSTEMTIME at{};
    at.wYear = static_cast<WORD>(y);
    at.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    at.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    at.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    at.wHour = static_cast<WORD>(time.hours().count());
    at.wMinute = static_cast<WORD>(time.minutes().count());
    at.wSecond = static_cast<WORD>(time.seconds().count());
    TIME_ZONE_INFORMATION rules = rulesFor(zone, cache, y);
    SYSTEMTIME local{};
    if (!::SystemTimeToTzSpecificLocalTime(&rules, &at, &local))
        return standard;
    const local_days localDay{year{local.wYear} / month{local.wMonth} / local.wDay};
    return localDay + hours{local.wHour} + minutes{local.wMinute} + seconds{local.wSecond};
}

} // namespace zor
