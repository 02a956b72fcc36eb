// The scheduler against Bud.dat in a temporary folder, with a recording AlarmActions.
#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"
#include "tests/support/FileTimes.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    void missed(const std::vector<MissedAlarm>& alarms) override
    {
        for (const MissedAlarm& m : alarms)
            log.push_back("missed " + TimeOfDayText(m.when) + " " + m.alarm.Msg);
    }

    Log log;
    std::function<void(const std::string&)> onMessage; // what happens while the box is open
};

// One tick at a local time, on a clock whose local time is UTC.
void tickOnce(Scheduler& s, LocalTime t, const std::filesystem::path& dir)
{
    s.tick(FakeClock(t), dir);
}

// An alarm that only shows a message.
AlarmRecord messageAt(const std::string& timeDays, const std::string& msg)
{
    return {timeDays, msg, "", "", false};
}

class SchedulerTest : public testing::Test {
protected:
    void save(const std::vector<AlarmRecord>& alarms) { SaveAlarms(dir.path(), alarms); }
    void tick() { scheduler.tick(clock, dir.path()); }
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
            tickOnce(s, FakeClock::at(2024, 6, c.day, 9, 0, 0) + std::chrono::seconds{sec}, dir.path());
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
        bool fires;               // else it is told as missed
    };
    const Case cases[] = {{2s, true}, {30s, true}, {60s, true}, {61s, false}, {3h, false}};
    for (const Case& c : cases) {
        const LocalTime last = FakeClock::at(2024, 6, 3, 8, 0, 0);
        // The alarm is due one second after the last tick: skipped by the next one.
        save({messageAt(TimeOfDayText(last + 1s) + "  0", "late")});
        RecordingActions recorder;
        Scheduler s{recorder};
        tickOnce(s, last, dir.path());
        tickOnce(s, last + c.gap, dir.path());
        EXPECT_EQ(recorder.log, c.fires ? Log{"message late"} : Log{"missed 08:00:01 late"}) << c.gap.count() << " s";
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
    EXPECT_EQ(actions.log, (Log{"missed 09:00:00 old", "missed 09:00:01 next", "missed 09:59:59 before", "message now"}));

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
        {"big gap over midnight", {midnight - 2h, midnight + 1s}, {"missed 00:00:00 midnight", "message after", "day"}},
        {"first tick at midnight", {midnight}, {"message midnight"}},
        {"same day", {midnight + 1s, midnight + 5s}, {"message after"}},
        {"clock set back a day", {midnight + 1s, midnight + 1s - 24h}, {"message after", "day"}},
    };
    for (const Case& c : cases) {
        RecordingActions recorder;
        Scheduler s{recorder};
        for (LocalTime t : c.ticks)
            tickOnce(s, t, dir.path());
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
            tickOnce(s, FakeClock::at(2024, 6, 3, 23, 59, 59), dir.path());
            tickOnce(s, FakeClock::at(2024, 6, 4, 0, 0, 0), dir.path());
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

TEST_F(SchedulerTest, EverySaveCountsFromTheNextTick)
{
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 0));
    save({messageAt("09:00:01  0", "added")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 1));
    save({});
    save({messageAt("09:00:03  0", "kept")});
    tickAt(FakeClock::at(2024, 6, 3, 9, 0, 3));
    EXPECT_EQ(actions.log, (Log{"message added", "message kept"}));
}

// Every second before quietUntil's asks for nothing; its own second asks for
// an alarm or the new date.
TEST(QuietUntil, NoSecondBeforeItAsksForATick)
{
    struct Case {
        const char* name;
        std::vector<const char*> timeDays;
        LocalTime now;
        std::chrono::seconds most;
        std::chrono::seconds quiet;
        bool berlin = false;
    };
    const LocalTime nine = FakeClock::at(2024, 6, 3, 9); // a Monday, weekday 0
    const LocalTime late = FakeClock::at(2024, 6, 3, 23, 59, 30);
    const Case cases[] = {
        {"no alarms", {}, nine, 60s, 60s},
        {"due later this minute", {"09:00:05  0"}, nine, 60s, 5s},
        {"due on other days only", {"09:00:05  123456"}, nine, 60s, 60s},
        {"due this second, checked", {"09:00:00  0"}, nine, 60s, 60s},
        {"the earliest of several", {"09:00:30  0", "09:00:07  0123456", "09:00:03  6"}, nine, 60s, 7s},
        {"a time no clock shows", {"24:00:00  0123456", "09:00:0x  0"}, nine, 60s, 60s},
        {"a shorter longest wait", {"09:00:30  0"}, nine, 10s, 10s},
        {"midnight before tomorrow's alarm", {"00:00:10  1"}, late, 60s, 30s},
        {"tonight's alarm before midnight", {"23:59:45  0"}, late, 60s, 15s},
        {"tomorrow's alarm, not today's weekday", {"00:00:10  0"}, FakeClock::at(2024, 6, 4), 60s, 60s},
        {"summer time begins within the span", {}, FakeClock::at(2024, 3, 31, 1, 59, 30), 60s, 30s, true},
        {"summer time begins within the hour", {"03:30:00  6"}, FakeClock::at(2024, 3, 31, 1, 20), 3600s, 2400s, true},
        {"an hour at the longest", {"15:00:00  0"}, nine, 24h, 3600s},
        {"the alarm of the hour", {"09:59:59  0"}, nine, Scheduler::MaxQuiet, 3599s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::vector<AlarmRecord> alarms;
        for (const char* timeDays : c.timeDays)
            alarms.push_back(messageAt(timeDays, timeDays));
        SaveAlarms(dir.path(), alarms);
        FakeClock clock;
        if (c.berlin)
            clock.setZone(fakes::berlin2024());
        clock.set(c.now);
        RecordingActions actions;
        Scheduler scheduler{actions};
        scheduler.tick(clock, dir.path());
        actions.log.clear();

        const ClockReading now = clock.read();
        const std::chrono::sys_seconds quiet = scheduler.quietUntil(now, clock, c.most);
        EXPECT_EQ(quiet - now.utc, c.quiet);
        for (clock.setUtc(now.utc + 1s); clock.utc() < quiet; clock.advance(1s))
            scheduler.tick(clock, dir.path());
        EXPECT_EQ(actions.log, Log{}) << "asked before " << c.quiet.count() << " s";
        // The longest wait and the step through a change of offset are ticks that need not ask.
        scheduler.tick(clock, dir.path());
        EXPECT_EQ(actions.log.empty(), c.quiet == std::min(c.most, Scheduler::MaxQuiet) || c.berlin)
            << "at " << c.quiet.count() << " s";
    }
}

// After a planned quiet the next tick is no gap when it comes as planned, a
// little late (it catches up from the planned second) or woken early (it
// checks its own second, and an alarm saved meanwhile for a time gone by does
// not fire); much later than planned it is sleep, as without a plan.
TEST_F(SchedulerTest, APlannedQuietIsNoGapUnlessTheTickComesMuchLater)
{
    struct Case {
        const char* name;
        LocalTime from;
        bool plan;
        std::chrono::seconds expectedQuiet;
        LocalTime next;
        Log log;
    };
    const auto monday = [](int h, int mi, int s = 0) { return FakeClock::at(2024, 6, 3, h, mi, s); };
    const LocalTime nine = monday(9, 0);
    const Log missedAll{"missed 09:05:00 c", "missed 09:20:00 a", "missed 09:20:30 b"};
    const Case cases[] = {
        {"as planned", nine, true, 20min, monday(9, 20), {"message a"}},
        {"a little late", nine, true, 20min, monday(9, 20, 40), {"message a", "message b"}},
        {"woken early", nine, true, 20min, monday(9, 10), {}},
        {"much later than planned", nine, true, 20min, monday(9, 30), missedAll},
        {"the same tick without a plan", nine, false, 0s, monday(9, 20), {"missed 09:05:00 c", "message a"}},
        {"midnight", monday(23, 50), true, 10min, FakeClock::at(2024, 6, 4), {"day"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingActions log;
        Scheduler s{log};
        save({messageAt("09:20:00  0", "a"), messageAt("09:20:30  0", "b")});
        clock.set(c.from);
        s.tick(clock, dir.path());
        if (c.plan) {
            const std::optional<std::chrono::sys_seconds> until = s.planQuiet(clock, Scheduler::MaxQuiet);
            ASSERT_TRUE(until);
            EXPECT_EQ(*until - clock.utc(), c.expectedQuiet);
        }
        // Saved during the quiet, for a time already gone.
        save({messageAt("09:05:00  0", "c"), messageAt("09:20:00  0", "a"), messageAt("09:20:30  0", "b")});
        clock.set(c.next);
        s.tick(clock, dir.path());
        EXPECT_EQ(log.log, c.log);
    }
}

// The plan holds for one tick: the next plain tick after a wake counts from it.
TEST_F(SchedulerTest, APlanHoldsForTheNextTickOnly)
{
    save({messageAt("09:30:00  0", "a")});
    tickAt(FakeClock::at(2024, 6, 3, 9));
    ASSERT_TRUE(scheduler.planQuiet(clock, Scheduler::MaxQuiet));
    tickAt(FakeClock::at(2024, 6, 3, 9, 10));     // woken
    tickAt(FakeClock::at(2024, 6, 3, 9, 30, 30)); // twenty minutes later, with no plan
    EXPECT_EQ(actions.log, Log{"missed 09:30:00 a"});
    EXPECT_FALSE(Scheduler{actions}.planQuiet(clock, Scheduler::MaxQuiet)) << "planned before any check";
}

// The data folder given changes: its own Bud.dat counts from that tick on.
TEST_F(SchedulerTest, AnotherDataFolderIsItsOwnBudDat)
{
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directory(other);
    save({messageAt("09:00:01  0", "here"), messageAt("09:00:02  0", "here again")});
    SaveAlarms(other, {messageAt("09:00:01  0", "there")});
    const auto tickIn = [&](const std::filesystem::path& folder, int second) {
        clock.set(FakeClock::at(2024, 6, 3, 9, 0, second));
        scheduler.tick(clock, folder);
    };
    tickIn(dir.path(), 0);
    tickIn(other, 1);
    tickIn(dir.path(), 2);
    EXPECT_EQ(actions.log, (Log{"message there", "message here again"}));
}

// An unchanged Bud.dat costs one look a second, no read; every kind of change
// is read at the next tick, also one that keeps the length and the content
// time (only the status time moves).
TEST_F(SchedulerTest, BudDatIsReadAgainOnlyWhenItChanged)
{
    const std::filesystem::path budDat = alarmFilePath(dir.path());
    LocalTime t = FakeClock::at(2024, 6, 3, 9, 0, 0);
    // Ticks from t on, the alarms of one second apart ("HH:MM:SS  0" texts are
    // all of one length); the reads they took.
    const auto ticks = [&](int n) {
        const std::uint64_t before = scheduler.fileReads();
        for (int i = 0; i < n; ++i) {
            tickAt(t);
            t += 1s;
        }
        return scheduler.fileReads() - before;
    };
    const auto at = [&](std::chrono::seconds later) { return TimeOfDayText(t + later) + "  0"; };

    save({messageAt(at(0s), "first")});
    EXPECT_EQ(ticks(5), 1u);

    struct Change {
        const char* name;
        std::function<void(const std::string& msg)> make;
    } const changes[] = {
        {"saved", [&](const std::string& msg) { save({messageAt(at(0s), msg)}); }},
        {"rewritten in place, times put back",
         [&](const std::string& msg) {
             test::rewriteKeepingTimes(budDat, encodeAlarm(messageAt(at(0s), msg)));
         }},
        {"replaced by another file with the same times",
         [&](const std::string& msg) {
             const auto mtime = std::filesystem::last_write_time(budDat);
             SaveAlarms(dir / "other", {messageAt(at(0s), msg)});
             std::filesystem::last_write_time(dir / "other" / "Bud.dat", mtime);
             std::filesystem::rename(dir / "other" / "Bud.dat", budDat);
         }},
    };
    std::filesystem::create_directory(dir / "other");
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::waitPastStatusTime(budDat));
        actions.log.clear();
        c.make(c.name);
        EXPECT_EQ(std::filesystem::file_size(budDat), AlarmRecordSize);
        EXPECT_EQ(ticks(3), 1u);
        EXPECT_EQ(actions.log, Log{std::string("message ") + c.name});
    }

    // Gone: read once (nothing), then looked at only; back: read.
    std::filesystem::remove(budDat);
    EXPECT_EQ(ticks(3), 1u);
    save({messageAt(at(0s), "back")});
    actions.log.clear();
    EXPECT_EQ(ticks(3), 1u);
    EXPECT_EQ(actions.log, Log{"message back"});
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

// A scheduler on a clock in Central European time, ticked once a real second.
class SummerTimeTest : public SchedulerTest {
protected:
    SummerTimeTest() { clock.setZone(fakes::berlin2024()); }

    // Ticks every second from first to last (UTC), leaving out those in skipped.
    void tickThrough(std::chrono::sys_seconds first, std::chrono::sys_seconds last,
                     std::pair<std::chrono::sys_seconds, std::chrono::sys_seconds> skipped = {})
    {
        for (std::chrono::sys_seconds t = first; t <= last; t += 1s) {
            if (t >= skipped.first && t <= skipped.second)
                continue;
            clock.setUtc(t);
            tick();
        }
    }
};

TEST_F(SummerTimeTest, TheRepeatedHourFiresNothingTwiceAndMidnightComesOnce)
{
    // Sunday 27 October 2024: at 03:00 summer time the clocks go back to 02:00.
    save({messageAt("00:00:00  6", "00:00"), messageAt("02:00:00  6", "02:00"), messageAt("02:30:00  6", "02:30"),
          messageAt("02:59:59  6", "02:59:59"), messageAt("03:00:00  6", "03:00")});
    // 23:59:58 summer time on Saturday to 03:00:02 winter time.
    tickThrough(FakeClock::utcAt(2024, 10, 26, 21, 59, 58), FakeClock::utcAt(2024, 10, 27, 2, 0, 2));
    EXPECT_EQ(actions.log,
              (Log{"message 00:00", "day", "message 02:00", "message 02:30", "message 02:59:59", "message 03:00"}));
}

TEST_F(SummerTimeTest, AMissingHourDoesNotFire)
{
    // Sunday 31 March 2024: at 02:00 winter time the clocks go on to 03:00.
    save({messageAt("01:59:59  6", "01:59:59"), messageAt("02:00:00  6", "02:00"), messageAt("02:30:00  6", "02:30"),
          messageAt("03:00:00  6", "03:00")});
    tickThrough(FakeClock::utcAt(2024, 3, 31, 0, 59, 55), FakeClock::utcAt(2024, 3, 31, 1, 0, 5));
    EXPECT_EQ(actions.log, (Log{"message 01:59:59", "message 03:00"}));
}

TEST_F(SummerTimeTest, CatchingUpAcrossTheChangeChecksTheLocalTimesThoseSecondsHad)
{
    struct Case {
        const char* name;
        std::vector<AlarmRecord> alarms;
        std::chrono::sys_seconds first, last;
        std::pair<std::chrono::sys_seconds, std::chrono::sys_seconds> skipped; // 19 seconds without a tick
        Log log;
    };
    const Case cases[] = {
        {"clocks back",
         {messageAt("02:00:05  6", "02:00:05"), messageAt("02:59:55  6", "02:59:55"),
          messageAt("02:00:20  6", "02:00:20")},
         // From 02:00 summer time to 02:00:30 winter time; the ticks from
         // 02:59:51 summer time to 02:00:09 winter time are lost.
         FakeClock::utcAt(2024, 10, 27, 0, 0, 0),
         FakeClock::utcAt(2024, 10, 27, 1, 0, 30),
         {FakeClock::utcAt(2024, 10, 27, 0, 59, 51), FakeClock::utcAt(2024, 10, 27, 1, 0, 9)},
         {"message 02:00:05", "message 02:00:20", "message 02:59:55"}},
        {"clocks forward",
         {messageAt("01:59:55  6", "01:59:55"), messageAt("02:30:00  6", "02:30"),
          messageAt("03:00:05  6", "03:00:05")},
         // The ticks from 01:59:51 winter time to 03:00:09 summer time are lost.
         FakeClock::utcAt(2024, 3, 31, 0, 59, 40),
         FakeClock::utcAt(2024, 3, 31, 1, 0, 20),
         {FakeClock::utcAt(2024, 3, 31, 0, 59, 51), FakeClock::utcAt(2024, 3, 31, 1, 0, 9)},
         {"message 01:59:55", "message 03:00:05"}},
    };
    for (const Case& c : cases) {
        save(c.alarms);
        actions.log.clear();
        Scheduler s{actions};
        for (std::chrono::sys_seconds t = c.first; t <= c.last; t += 1s) {
            if (t >= c.skipped.first && t <= c.skipped.second)
                continue;
            clock.setUtc(t);
            s.tick(clock, dir.path());
        }
        EXPECT_EQ(actions.log, c.log) << c.name;
    }
}

TEST_F(SchedulerTest, AStepBackOfTheClockFiresNothingTwice)
{
    struct Case {
        std::chrono::seconds back;
        int firings;
    };
    // Up to a minute is a correction; more is the clock being set, and checking starts afresh.
    const Case cases[] = {{3s, 1}, {60s, 1}, {61s, 2}};
    const LocalTime alarm = FakeClock::at(2024, 6, 3, 9, 0, 0);
    save({messageAt("09:00:00  0", "alarm"), messageAt("09:00:02  0", "later")});
    for (const Case& c : cases) {
        RecordingActions recorder;
        Scheduler s{recorder};
        FakeClock fake{alarm - 1s};
        for (; fake.now() <= alarm + c.back; fake.advance(1s))
            s.tick(fake, dir.path());
        fake.set(alarm); // the step back from the last tick
        for (int i = 0; i < 5; ++i, fake.advance(1s))
            s.tick(fake, dir.path());
        const auto fired = std::count(recorder.log.begin(), recorder.log.end(), "message alarm");
        EXPECT_EQ(fired, c.firings) << c.back.count() << " s back";
        EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "message later"), c.firings)
            << c.back.count() << " s back";
    }
}

TEST_F(SchedulerTest, AStepBackOverMidnightRefreshesOnceAndCatchesUpAfterwards)
{
    save({messageAt("23:59:58  0", "monday"), messageAt("00:00:00  1", "midnight"), messageAt("00:00:03  1", "3"),
          messageAt("00:00:05  1", "5")});
    for (LocalTime t = FakeClock::at(2024, 6, 3, 23, 59, 57); t <= FakeClock::at(2024, 6, 4, 0, 0, 1); t += 1s)
        tickAt(t);
    clock.advance(-3s); // 23:59:58 again
    for (int i = 0; i < 3; ++i) {
        tick();
        clock.advance(1s);
    }
    tickAt(FakeClock::at(2024, 6, 4, 0, 0, 6)); // ticks lost from 00:00:01 on
    EXPECT_EQ(actions.log, (Log{"message monday", "message midnight", "day", "message 3", "message 5"}));
}

// The scheduler tests numbers taken from TimeDays when it reads the file:
// each case holds for isDue and for a tick at that second alike.
TEST(IsDue, ComparesTheTimeTextAndLooksForTheDayDigitAsATickDoes)
{
    struct Case {
        const char* timeDays;
        const char* now;
        int weekday;
        bool due;
    };
    const Case cases[] = {
        {"09:00:00  0123456", "09:00:00", 3, true},
        {"09:00:00  56", "09:00:00", 4, false},
        {"09:00:00  56", "09:00:00", 6, true},
        {"09:00:00  56", "09:00:01", 6, false},
        {"9:00:00  0", "09:00:00", 0, false},
        {"09:00:00", "09:00:00", 0, false},
        {"09:00:00 0", "09:00:00", 0, true}, // days are read from character 10 on
        {"", "00:00:00", 0, false},
        {"24:00:00  0123456", "00:00:00", 1, false},
        {"23:59:60  0123456", "00:00:00", 1, false},
        {"09:00:0a  0123456", "09:00:00", 1, false},
        {"09:00:00  x7 9,5", "09:00:00", 5, true},
        {"09:00:00  789", "09:00:00", 0, false},
        {"23:59:59  6", "23:59:59", 6, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDue(c.timeDays, c.now, c.weekday), c.due) << c.timeDays << " @ " << c.now;
        test::TempDir dir;
        SaveAlarms(dir.path(), {messageAt(c.timeDays, "due")});
        const std::optional<std::chrono::seconds> time = secondsOfDay(c.now);
        ASSERT_TRUE(time) << c.now;
        RecordingActions recorder;
        Scheduler s{recorder};
        // Monday 3 June 2024 is weekday 0.
        const auto date =
            std::chrono::local_days{std::chrono::year{2024} / std::chrono::June / 3} + std::chrono::days{c.weekday};
        tickOnce(s, date + *time, dir.path());
        EXPECT_EQ(recorder.log, c.due ? Log{"message due"} : Log{}) << c.timeDays << " @ " << c.now;
    }
}

} // namespace
