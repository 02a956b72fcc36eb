// The scheduler against Bud.dat in a temporary folder, with a recording AlarmActions.
#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"
#include "platform/fakes/FakeClock.h"
#include "tests/platform/TempDir.h"
#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace zor;
using namespace zor::alarms;
using fakes::FakeClock;
using namespace std::chrono_literals;

namespace {

using Log = std::vector<std::string>;

class RecordingActions final : public AlarmActions {
public:
    void shutDown() override { log.push_back("shutdown"); }
    void playSound(const std::string& wav) override { log.push_back("sound " + wav); }
    void openProgram(const std::string& run) override { log.push_back("open " + run); }
    void showMessage(const std::string& msg) override
    {
        log.push_back("message " + msg);
        if (onMessage)
            onMessage(msg);
    }
    void dayChanged() override { log.push_back("day"); }

    Log log;
    std::function<void(const std::string&)> onMessage; // what happens while the box is open
};

// An alarm that only shows a message.
AlarmRecord messageAt(const std::string& timeDays, const std::string& msg)
{
    return {timeDays, msg, "", "", false};
}

class SchedulerTest : public testing::Test {
protected:
    void save(const std::vector<AlarmRecord>& alarms) { SaveAlarms(dir.path(), alarms); }
    void tick() { scheduler.tick(clock.now(), dir.path()); }
    void tickAt(LocalTime t)
    {
        clock.set(t);
        tick();
    }

    test::TempDir dir;
    // Monday 3 June 2024; the 7th is a Friday, the 8th a Saturday, the 9th a Sunday.
    FakeClock clock{FakeClock::at(2024, 6, 3, 8, 59, 58)};
    RecordingActions actions;
    Scheduler scheduler{actions};
};

TEST_F(SchedulerTest, FiresAtTheExactSecondOnListedWeekdaysOnly)
{
    save({messageAt("09:00:00  56", "weekend"), messageAt("09:00:00  0123456", "daily")});
    struct Case {
        unsigned day;
        Log log;
    };
    const Case cases[] = {
        {3, {"message daily"}},
        {7, {"message daily"}},
        {8, {"message weekend", "message daily"}},
        {9, {"message weekend", "message daily"}},
    };
    for (const Case& c : cases) {
        RecordingActions recorder;
        Scheduler s{recorder};
        // Every second from 08:59:58 to 09:00:02.
        for (int sec = -2; sec <= 2; ++sec)
            s.tick(FakeClock::at(2024, 6, c.day, 9, 0, 0) + std::chrono::seconds{sec}, dir.path());
        EXPECT_EQ(recorder.log, c.log) << "June " << c.day;
    }
}

TEST_F(SchedulerTest, ActionsRunInTheFixedOrderAndEmptyFieldsDoNothing)
{
    save({
        {"09:00:00  0", "", "", "", false}, // due, and asks for nothing
        {"09:00:00  0", "msg", "prog", "snd.wav", true},
        {"09:00:00  0", "", "doc.txt", "", false},
    });
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    EXPECT_EQ(actions.log, (Log{"shutdown", "sound snd.wav", "open prog", "message msg", "open doc.txt"}));
}

TEST_F(SchedulerTest, SecondAlarmOfTheSameSecondFiresAfterTheFirstsMessage)
{
    save({messageAt("09:00:00  0", "first"), {"09:00:00  0", "", "", "second.wav", false}});
    // The user keeps the box open for three seconds while the timer goes on.
    actions.onMessage = [&](const std::string&) {
        clock.advance(3s);
        tick();
    };
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    EXPECT_EQ(actions.log, (Log{"message first", "sound second.wav"}));
}

TEST_F(SchedulerTest, CatchesUpSkippedSecondsUpToAMinute)
{
    struct Case {
        std::chrono::seconds gap; // from the last tick to the next
        bool fires;
    };
    const Case cases[] = {{2s, true}, {30s, true}, {60s, true}, {61s, false}, {3h, false}};
    for (const Case& c : cases) {
        const LocalTime last = FakeClock::at(2024, 6, 3, 8, 0, 0);
        // The alarm is due one second after the last tick: skipped by the next one.
        save({messageAt(TimeOfDayText(last + 1s) + "  0", "late")});
        RecordingActions recorder;
        Scheduler s{recorder};
        s.tick(last, dir.path());
        s.tick(last + c.gap, dir.path());
        EXPECT_EQ(recorder.log, c.fires ? Log{"message late"} : Log{}) << c.gap.count() << " s";
    }
}

TEST_F(SchedulerTest, CatchingUpChecksEverySecondInOrder)
{
    save({messageAt("09:00:03  0", "c"), messageAt("09:00:01  0", "a"), messageAt("09:00:02  0", "b"),
          messageAt("09:00:00  0", "already")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    actions.log.clear();
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 3));
    EXPECT_EQ(actions.log, (Log{"message a", "message b", "message c"}));
}

TEST_F(SchedulerTest, TwoTicksInOneSecondFireOnce)
{
    save({messageAt("09:00:00  0", "once")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    tick();
    tick();
    EXPECT_EQ(actions.log, Log{"message once"});
}

TEST_F(SchedulerTest, AfterAGapOrAClockSetBackOnlyTheCurrentSecondIsChecked)
{
    save({messageAt("10:00:00  0", "now"), messageAt("09:59:59  0", "before"), messageAt("09:00:00  0", "old"),
          messageAt("09:00:01  0", "next")});
    tickAt(FakeClock::at(2024, 6, 3, 8, 0, 0));
    tickAt(FakeClock::at(2024, 6, 3, 10, 0, 0)); // woke up two hours later
    EXPECT_EQ(actions.log, Log{"message now"});

    actions.log.clear();
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0)); // clock set back an hour
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 1)); // and the ticks go on from there
    EXPECT_EQ(actions.log, (Log{"message old", "message next"}));
}

TEST_F(SchedulerTest, FirstTickChecksOnlyItsOwnSecond)
{
    save({messageAt("08:59:59  0", "earlier"), messageAt("09:00:00  0", "now")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    EXPECT_EQ(actions.log, Log{"message now"});
}

TEST_F(SchedulerTest, DateChangeRefreshesAfterTheAlarmsOfThatSecond)
{
    save({messageAt("00:00:00  1", "midnight"), messageAt("00:00:01  1", "after")});
    struct Case {
        const char* name;
        std::vector<LocalTime> ticks;
        Log log;
    };
    const LocalTime midnight = FakeClock::at(2024, 6, 4); // a Tuesday
    const Case cases[] = {
        {"tick on midnight", {midnight - 1s, midnight, midnight + 1s}, {"message midnight", "day", "message after"}},
        {"midnight skipped", {midnight - 1s, midnight + 1s}, {"message midnight", "day", "message after"}},
        {"big gap over midnight", {midnight - 2h, midnight + 1s}, {"message after", "day"}},
        {"first tick at midnight", {midnight}, {"message midnight"}},
        {"same day", {midnight + 1s, midnight + 5s}, {"message after"}},
        {"clock set back a day", {midnight + 1s, midnight + 1s - 24h}, {"message after", "day"}},
    };
    for (const Case& c : cases) {
        RecordingActions recorder;
        Scheduler s{recorder};
        for (LocalTime t : c.ticks)
            s.tick(t, dir.path());
        EXPECT_EQ(recorder.log, c.log) << c.name;
    }
}

TEST_F(SchedulerTest, WithoutBudDatTicksStillRunAndTheDayChanges)
{
    tickAt(FakeClock::at(2024, 6, 3, 23, 59, 59));
    tickAt(FakeClock::at(2024, 6, 4, 0, 0, 0));
    EXPECT_EQ(actions.log, Log{"day"});
}

// A Bud.dat that is a named pipe, a socket, a device or a folder holds no
// alarms: the two ticks around midnight return at once and the day still changes.
TEST_F(SchedulerTest, BudDatThatIsNotARegularFileFiresNothingAndTheTickGoesOn)
{
    const auto ticksAroundMidnight = [&] {
        return test::runWithDeadline([&] {
            RecordingActions recorder;
            Scheduler s{recorder};
            s.tick(FakeClock::at(2024, 6, 3, 23, 59, 59), dir.path());
            s.tick(FakeClock::at(2024, 6, 4, 0, 0, 0), dir.path());
            std::string log;
            for (const std::string& entry : recorder.log)
                log += entry + ";";
            return log;
        });
    };
    const std::filesystem::path budDat = alarmFilePath(dir.path());
    for (const test::OddFile& odd : test::oddFiles()) {
        SCOPED_TRACE(odd.name);
        std::filesystem::remove_all(budDat);
        std::filesystem::remove_all(dir / "Bud.dat.target");
        if (!odd.make(budDat)) {
            std::cout << "cannot make a " << odd.name << " here; not tried\n";
            continue;
        }
        EXPECT_EQ(ticksAroundMidnight(), std::string("day;"));
    }

    // Through a link to a regular file the alarms fire as ever.
    std::filesystem::remove(budDat);
    std::filesystem::create_directory(dir / "real");
    SaveAlarms(dir / "real", {messageAt("00:00:00  1", "midnight")});
    std::filesystem::create_symlink("real/Bud.dat", budDat);
    EXPECT_EQ(ticksAroundMidnight(), std::string("message midnight;day;"));
}

TEST_F(SchedulerTest, ReadsBudDatAfreshOnEveryTick)
{
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    save({messageAt("09:00:01  0", "added")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 1));
    save({});
    save({messageAt("09:00:03  0", "kept")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 3));
    EXPECT_EQ(actions.log, (Log{"message added", "message kept"}));
}

TEST_F(SchedulerTest, NestedTickFiresALaterSecondBeforeTheOuterTicksNextAlarm)
{
    save({messageAt("09:00:00  0", "a"), messageAt("09:00:00  0", "b"), messageAt("09:00:01  0", "c"),
          messageAt("09:00:02  0", "d")});
    int depth = 0;
    actions.onMessage = [&](const std::string& msg) {
        if (msg != "a" || depth > 0)
            return; // one box at a time, so that a fault shows as a wrong log, not a deep recursion
        ++depth;
        tick();        // the same second again: nothing twice
        clock.advance(2s);
        tick();        // 09:00:01 and 09:00:02 fire on top of box "a"
        --depth;
    };
    tickAt(FakeClock::at(2024, 6, 3, 8, 59, 59));
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(actions.log, (Log{"message a", "message c", "message d", "message b"}));

    // The outer tick does not check those seconds again afterwards.
    actions.log.clear();
    tick();
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 3));
    EXPECT_TRUE(actions.log.empty());
}

TEST(IsDue, ComparesTheTimeTextAndLooksForTheDayDigit)
{
    struct Case {
        const char* timeDays;
        const char* now;
        int weekday;
        bool due;
    };
    const Case cases[] = {
        {"09:00:00  0123456", "09:00:00", 3, true}, {"09:00:00  56", "09:00:00", 4, false},
        {"09:00:00  56", "09:00:00", 6, true},      {"09:00:00  56", "09:00:01", 6, false},
        {"9:00:00  0", "09:00:00", 0, false},       {"09:00:00", "09:00:00", 0, false},
        {"09:00:00 0", "09:00:00", 0, true}, // days are read from character 10 on
        {"", "00:00:00", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDue(c.timeDays, c.now, c.weekday), c.due) << c.timeDays << " @ " << c.now;
}

} // namespace
