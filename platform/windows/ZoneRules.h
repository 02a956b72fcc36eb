#pragma once
// Local time from a Windows time zone: the zone's rules for the year of the
// instant (a zone's daylight-saving dates and offsets change over the years),
// applied by the system. Without a time-zone database of its own.

#include <chrono>

#include <windows.h>

namespace zor {

// The rules of one year of one zone, the last ones asked for.
struct ZoneYearCache {
    int year = 0;
    TIME_ZONE_INFORMATION rules{};
};

// Whether two readings of the system's zone are the same zone with the same settings.
bool sameZone(const DYNAMIC_TIME_ZONE_INFORMATION& a, const DYNAMIC_TIME_ZONE_INFORMATION& b);

// The whole second of a system time stamp.
std::chrono::sys_seconds utcOfFileTime(FILETIME t);

// The wall-clock time that zone gives the instant.
std::chrono::local_seconds localIn(const DYNAMIC_TIME_ZONE_INFORMATION& zone, ZoneYearCache& cache,
                                   std::chrono::sys_seconds utc);

} // namespace zor
