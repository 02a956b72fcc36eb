#include "platform/core/Clock.h"
#include "platform/core/Process.h"

#include "platform/fakes/FakeClock.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zor;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

TEST(Clock, InstalledClockGivesTodayAndWeekday)
{
    fakes::FakeClock fake(fakes::FakeClock::at(2024, 2, 29, 23, 59, 59));
    {
        fakes::ClockGuard guard(fake);
        EXPECT_EQ(&zor::clock(), &fake);
        EXPECT_EQ(today(), year{2024} / February / 29);
        EXPECT_EQ(todayWeekday(), Thursday);
        fake.advance(seconds{1});
        EXPECT_EQ(today(), year{2024} / March / 1);
        EXPECT_EQ(todayWeekday(), Friday);
    }
    EXPECT_NE(&zor::clock(), &fake);
    Clock* system = installClock(&fake);
    EXPECT_EQ(installClock(nullptr), &fake); // nothing brings the system clock back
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
            ::tzset();
            const auto before = floor<seconds>(system_clock::now()).time_since_epoch();
            const auto seen = (SystemClock().now() - z.offset).time_since_epoch();
            const auto after = floor<seconds>(system_clock::now()).time_since_epoch();
            EXPECT_GE(seen, before) << z.tz;
            EXPECT_LE(seen, after) << z.tz;
        }
    }
    ::tzset(); // back to the zone the environment had
}

TEST(Process, ExecutableAndCurrentDirectory)
{
    const fs::path exe = executablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.filename(), "platform_core_tests");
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
