#include "platform/core/Clock.h"
#include "platform/core/Process.h"

#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace zor;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

TEST(Clock, InstalledClockGivesTodayAndWeekday)
{
    fakes::FakeClock fake(fakes::FakeClock::at(2024, 2, 29, 23, 59, 59));
    {
        ScopedInstall<Clock> guard(fake);
        EXPECT_EQ(&zor::clock(), &fake);
        EXPECT_EQ(today(), year{2024} / February / 29);
        EXPECT_EQ(todayWeekday(), Thursday);
        fake.advance(seconds{1});
        EXPECT_EQ(today(), year{2024} / March / 1);
        EXPECT_EQ(todayWeekday(), Friday);
    }
    EXPECT_NE(&zor::clock(), &fake);
    Clock* system = slotOf<Clock>().install(&fake);
    EXPECT_EQ(slotOf<Clock>().install(nullptr), &fake); // nothing brings the system clock back
    EXPECT_EQ(&zor::clock(), system);
}

// The system clock read in zones east and west of UTC, one with a half hour.
TEST(Clock, SystemClockIsLocalTime)
{
    struct Zone {
        const char* tz;
        seconds offset; // local time less UTC
    };
    const Zone zones[] = {{"UTC0", hours{0}}, {"<+03>-3", hours{3}}, {"<-0530>5:30", -(hours{5} + minutes{30})}};
    {
        test::EnvGuard tz("TZ");
        for (const Zone& z : zones) {
            tz.set(z.tz);
            const auto before = floor<seconds>(system_clock::now());
            const ClockReading seen = SystemClock().read();
            const auto after = floor<seconds>(system_clock::now());
            EXPECT_GE(seen.utc, before) << z.tz;
            EXPECT_LE(seen.utc, after) << z.tz;
            EXPECT_EQ(seen.local.time_since_epoch() - seen.utc.time_since_epoch(), z.offset) << z.tz;
            EXPECT_EQ(SystemClock().toLocal(seen.utc), seen.local) << z.tz;
        }
    }
    ::tzset(); // back to the zone the environment had
}

// The offset from UTC that the system clock gives now.
seconds systemOffset()
{
    const ClockReading r = SystemClock().read();
    return r.local.time_since_epoch() - r.utc.time_since_epoch();
}

// The zone file that TZ names is replaced while the program runs, as a new
// file put in its place; the clock follows it from the next reading on.
TEST(Clock, SystemClockFollowsTheZoneFileAsItChanges)
{
    const fs::path zones = "/usr/share/zoneinfo";
    if (!fs::exists(zones / "Europe/London") || !fs::exists(zones / "Asia/Tokyo"))
        GTEST_SKIP() << "no zone files on this machine";
    test::TempDir dir;
    const fs::path zone = dir / "zone";
    const auto install = [&](const char* name) {
        fs::copy_file(zones / name, dir / "zone.new");
        fs::rename(dir / "zone.new", zone);
    };
    {
        test::EnvGuard tz("TZ");
        install("Europe/London");
        tz.set(":" + zone.string());
        const seconds london = systemOffset();
        EXPECT_TRUE(london == hours{0} || london == hours{1}) << london.count();

        install("Asia/Tokyo");
        EXPECT_EQ(systemOffset(), hours{9});
        EXPECT_EQ(systemOffset(), hours{9});
        EXPECT_EQ(std::getenv("TZ"), ":" + zone.string()); // TZ itself is left as it was

        install("Europe/London");
        EXPECT_EQ(systemOffset(), london);
    }
    ::tzset();
}

// The fake's table of Central European time agrees with the C library's rule
// for 2024 around both changes, and a local time set on the fake is found.
TEST(Clock, FakeBerlinZoneMatchesTheSystemsRule)
{
    {
        test::EnvGuard tz("TZ");
        tz.set("CET-1CEST,M3.5.0,M10.5.0/3");
        SystemClock system;
        system.read();
        fakes::FakeClock fake;
        fake.setZone(fakes::berlin2024());
        for (const sys_days day : {sys_days{year{2024} / March / 31}, sys_days{year{2024} / October / 27}})
            for (seconds t = hours{-3}; t <= hours{5}; t += minutes{15}) {
                const sys_seconds utc = day + t;
                EXPECT_EQ(fake.toLocal(utc), system.toLocal(utc)) << utc.time_since_epoch().count();
            }
    }
    ::tzset();

    struct Case {
        LocalTime set;
        sys_seconds utc;
    };
    using fakes::FakeClock;
    const Case cases[] = {
        {FakeClock::at(2024, 6, 3, 12), FakeClock::utcAt(2024, 6, 3, 10)},
        {FakeClock::at(2024, 10, 27, 2, 30), FakeClock::utcAt(2024, 10, 27, 0, 30)}, // the first 02:30
        {FakeClock::at(2024, 3, 31, 2, 30), FakeClock::utcAt(2024, 3, 31, 1, 30)},   // no 02:30: reads 03:30
    };
    for (const Case& c : cases) {
        FakeClock fake;
        fake.setZone(fakes::berlin2024());
        fake.set(c.set);
        EXPECT_EQ(fake.utc(), c.utc) << c.set.time_since_epoch().count();
    }
}

TEST(Process, ExecutableAndCurrentDirectory)
{
    const fs::path exe = executablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.filename(), "platform_linux_tests");
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(executableDir(), exe.parent_path());

    const fs::path old = fs::current_path();
    test::TempDir dir;
    EXPECT_TRUE(setCurrentDirectory(dir.path()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    EXPECT_FALSE(setCurrentDirectory(dir / "missing"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    ASSERT_TRUE(setCurrentDirectory(old));
}

} // namespace
