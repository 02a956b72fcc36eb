// The system clock on Windows: the instant and its wall-clock time, and the
// zone's rules applied across its daylight-saving changes without any
// time-zone database of the program's own.
#include "platform/core/Clock.h"
#include "platform/windows/ZoneRules.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace zor {
namespace {

using namespace std::chrono;

TEST(WinClockTest, AReadingIsNowAndItsLocalTimeIsThatOfToLocal)
{
    const SystemClock clock;
    const sys_seconds before = floor<seconds>(system_clock::now());
    const ClockReading r = clock.read();
    const sys_seconds after = floor<seconds>(system_clock::now());
    EXPECT_GE(r.utc, before);
    EXPECT_LE(r.utc, after);
    EXPECT_EQ(clock.toLocal(r.utc), r.local);
    // A zone is never more than 14 hours off.
    EXPECT_LE(abs(r.local.time_since_epoch() - r.utc.time_since_epoch()), hours{14});
}

// Central European rules: UTC+1, UTC+2 from the last Sunday of March at 2:00
// to the last Sunday of October at 3:00 local time.
DYNAMIC_TIME_ZONE_INFORMATION centralEurope(bool namedKey, bool daylightOff)
{
    DYNAMIC_TIME_ZONE_INFORMATION z{};
    z.Bias = -60;
    z.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    z.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    z.DaylightBias = -60;
    if (namedKey)
        std::wcscpy(z.TimeZoneKeyName, L"W. Europe Standard Time");
    z.DynamicDaylightTimeDisabled = daylightOff;
    return z;
}

TEST(WinClockTest, LocalTimeFollowsTheZonesDaylightSavingChanges)
{
    struct Case {
        sys_seconds utc;
        local_seconds summer; // with daylight saving
        local_seconds winter; // with it turned off
    };
    const auto utc = [](int y, unsigned m, unsigned d, int h, int min, int s) {
        return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
    };
    const auto local = [](int y, unsigned m, unsigned d, int h, int min, int s) {
        return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
    };
    const Case cases[] = {
        {utc(2024, 3, 31, 0, 59, 59), local(2024, 3, 31, 1, 59, 59), local(2024, 3, 31, 1, 59, 59)},
        {utc(2024, 3, 31, 1, 0, 0), local(2024, 3, 31, 3, 0, 0), local(2024, 3, 31, 2, 0, 0)},
        {utc(2024, 10, 27, 0, 59, 59), local(2024, 10, 27, 2, 59, 59), local(2024, 10, 27, 1, 59, 59)},
        {utc(2024, 10, 27, 1, 0, 0), local(2024, 10, 27, 2, 0, 0), local(2024, 10, 27, 2, 0, 0)},
        {utc(2000, 1, 15, 12, 0, 0), local(2000, 1, 15, 13, 0, 0), local(2000, 1, 15, 13, 0, 0)},
        {utc(2023, 12, 31, 23, 30, 0), local(2024, 1, 1, 0, 30, 0), local(2024, 1, 1, 0, 30, 0)},
    };
    for (const bool namedKey : {false, true}) {
        const DYNAMIC_TIME_ZONE_INFORMATION summer = centralEurope(namedKey, false);
        const DYNAMIC_TIME_ZONE_INFORMATION winter = centralEurope(namedKey, true);
        ZoneYearCache summerCache;
        ZoneYearCache winterCache;
        for (const Case& c : cases) {
            EXPECT_EQ(localIn(summer, summerCache, c.utc), c.summer)
                << c.utc.time_since_epoch().count() << " key " << namedKey;
            EXPECT_EQ(localIn(winter, winterCache, c.utc), c.winter)
                << c.utc.time_since_epoch().count() << " key " << namedKey;
        }
    }
}

TEST(WinClockTest, ASystemTimeStampGivesItsWholeSecond)
{
    const sys_seconds at = sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59};
    const auto ticks =
        static_cast<unsigned long long>((at - sys_days{year{1601} / 1 / 1}).count()) * 10000000ULL + 9999999ULL;
    const FILETIME t{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(utcOfFileTime(t), at);
}

} // namespace
} // namespace zor
