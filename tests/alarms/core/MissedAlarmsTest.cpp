// The alarms a gap jumps over, through the scheduler on the fake clock: at
// start-up after the last check of a run before, and when a tick comes more
// than a minute after the one before it.
#include "alarms/core/CheckMemory.h"
#include "alarms/core/MissedAlarms.h"
#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"
#include "platform/core/StoreLayout.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace zor;
using namespace zor::alarms;
using fakes::FakeClock;
using namespace std::chrono_literals;

namespace {

using Log = std::vector<std::string>;

std::string dateTime(LocalTime t)
{
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(t)};
    char date[16];
    std::snprintf(date, sizeof date, "%02u.%02u ", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()));
    return date + TimeOfDayText(t);
}

// Records what runs and what is told as missed, with its date and time.
class Recorder final : public AlarmActions {
public:
    void shutDown() override { log.push_back("shutdown"); }
    void playSound(const std::string& wav) override { log.push_back("sound " + wav); }
    void openProgram(const std::string& run) override { log.push_back("open " + run); }
    void showMessage(const std::string& msg) override { log.push_back("message " + msg); }
    void dayChanged() override { log.push_back("day"); }
    void missed(const std::vector<MissedAlarm>& alarms) override
    {
        ++reports;
        for (const MissedAlarm& m : alarms)
            log.push_back("missed " + dateTime(m.when));
    }
    Log log;
    int reports = 0;
};

AlarmRecord messageAt(const std::string& timeDays)
{
    return {timeDays, "m", "", "", false};
}

struct GapCase {
    const char* name;
    bool berlin;                        // the clock in Central European time, else UTC
    std::vector<AlarmRecord> alarms;
    std::optional<std::chrono::sys_seconds> remembered; // the last check of the run before; none: first start
    std::vector<std::chrono::sys_seconds> ticks;         // the instants ticked at
    Log log;
};

TEST(MissedAlarms, GapsListWhatWasDueAndRunOnlyTheCurrentSecond)
{
    // Friday 6 December 2024 is weekday 4, Saturday the 7th 5, Sunday the 8th 6.
    const auto utc = [](unsigned d, int h, int mi = 0, int s = 0) { return FakeClock::utcAt(2024, 12, d, h, mi, s); };
    const GapCase cases[] = {
        {"start after 3 hours off, over midnight into Saturday",
         false,
         {messageAt("22:30:00  4"), messageAt("23:59:59  45"), messageAt("00:00:00  5"), messageAt("00:30:00  4"),
          messageAt("01:00:00  5"), messageAt("01:00:01  5")},
         utc(6, 22),
         {utc(7, 1)},
         {"missed 06.12 22:30:00", "missed 06.12 23:59:59", "missed 07.12 00:00:00", "message m"}},
        {"resume after 10 minutes",
         false,
         {messageAt("09:00:00  4"), messageAt("09:05:00  4"), messageAt("09:10:00  4"), messageAt("09:10:01  4")},
         std::nullopt,
         {utc(6, 9), utc(6, 9, 10), utc(6, 9, 10, 1)},
         {"message m", "missed 06.12 09:05:00", "message m", "message m"}},
        {"ten days off: the last seven only",
         false,
         {messageAt("12:00:00  0123456"), messageAt("12:00:00  6")},
         utc(1, 11),
         {utc(11, 13)},
         {"missed 05.12 12:00:00", "missed 06.12 12:00:00", "missed 07.12 12:00:00", "missed 08.12 12:00:00",
          "missed 08.12 12:00:00", "missed 09.12 12:00:00", "missed 10.12 12:00:00", "missed 11.12 12:00:00"}},
        {"clock set back while running",
         false,
         {messageAt("08:00:00  4"), messageAt("09:00:00  4")},
         std::nullopt,
         {utc(6, 10), utc(6, 7, 59, 59), utc(6, 8)},
         {"message m"}},
        {"started with the clock before the last check",
         false,
         {messageAt("08:00:00  4"), messageAt("09:00:00  4")},
         utc(6, 10),
         {utc(6, 8)},
         {"message m"}},
        {"first start ever",
         false,
         {messageAt("08:00:00  4"), messageAt("09:00:00  4")},
         std::nullopt,
         {utc(6, 9)},
         {"message m"}},
        {"start 30 seconds after the last check: listed, not caught up",
         false,
         {messageAt("09:00:10  4"), messageAt("09:00:30  4")},
         utc(6, 9),
         {utc(6, 9, 0, 30)},
         {"missed 06.12 09:00:10", "message m"}},
        // Sunday 27 October 2024: at 03:00 summer time the clocks go back to
        // 02:00. Off from 01:30 summer time to 04:00 winter time: each local
        // time of the repeated hour is listed once.
        {"off across the autumn change",
         true,
         {messageAt("01:45:00  6"), messageAt("02:30:00  6"), messageAt("03:30:00  6"), messageAt("04:30:00  6")},
         FakeClock::utcAt(2024, 10, 26, 23, 30),
         {FakeClock::utcAt(2024, 10, 27, 3, 0)},
         {"missed 27.10 01:45:00", "missed 27.10 02:30:00", "missed 27.10 03:30:00"}},
        // Asleep from 02:10 summer time to 02:20 winter time: only the times
        // between are jumped over; 02:40 comes in the second 02:00 hour and
        // runs then (here at a tick after another gap).
        {"asleep into the repeated hour",
         true,
         {messageAt("02:05:00  6"), messageAt("02:15:00  6"), messageAt("02:40:00  6")},
         std::nullopt,
         {FakeClock::utcAt(2024, 10, 27, 0, 10), FakeClock::utcAt(2024, 10, 27, 1, 20),
          FakeClock::utcAt(2024, 10, 27, 1, 40)},
         {"missed 27.10 02:15:00", "message m"}},
        // 31 March 2024: 02:00 winter time becomes 03:00; no 02:30 that day.
        {"off across the spring change",
         true,
         {messageAt("01:30:00  6"), messageAt("02:30:00  6"), messageAt("03:30:00  6")},
         FakeClock::utcAt(2024, 3, 31, 0, 0),
         {FakeClock::utcAt(2024, 3, 31, 2, 0)},
         {"missed 31.03 01:30:00", "missed 31.03 03:30:00"}},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        SaveAlarms(dir.path(), c.alarms);
        FakeClock clock;
        if (c.berlin)
            clock.setZone(fakes::berlin2024());
        Recorder recorder;
        Scheduler scheduler{recorder};
        if (c.remembered)
            scheduler.resumeAfter({*c.remembered, clock.toLocal(*c.remembered)});
        for (const auto t : c.ticks) {
            clock.setUtc(t);
            scheduler.tick(clock, dir.path());
        }
        Log log;
        for (const std::string& entry : recorder.log)
            if (entry != "day")
                log.push_back(entry);
        EXPECT_EQ(log, c.log);
    }
}

TEST(MissedAlarms, ShutdownProgramAndSoundAreListedNeverRun)
{
    test::TempDir dir;
    SaveAlarms(dir.path(), {{"07:00:00  0123456", "", "", "", true},
                            {"07:30:00  0123456", "", "/usr/bin/program", "", false},
                            {"07:45:00  0123456", "", "", "ring.wav", false}});
    FakeClock clock{FakeClock::at(2024, 12, 6, 9, 0, 0)};
    std::vector<MissedAlarm> told;
    struct Keep final : AlarmActions {
        Log ran;
        std::vector<MissedAlarm>& told;
        explicit Keep(std::vector<MissedAlarm>& t) : told(t) {}
        void shutDown() override { ran.push_back("shutdown"); }
        void playSound(const std::string&) override { ran.push_back("sound"); }
        void openProgram(const std::string&) override { ran.push_back("open"); }
        void showMessage(const std::string&) override { ran.push_back("message"); }
        void dayChanged() override { ran.push_back("day"); }
        void missed(const std::vector<MissedAlarm>& alarms) override { told.insert(told.end(), alarms.begin(), alarms.end()); }
    } actions{told};
    Scheduler scheduler{actions};
    scheduler.resumeAfter({clock.utc() - 3h, clock.now() - 3h});
    scheduler.tick(clock, dir.path());
    EXPECT_TRUE(actions.ran.empty());
    const std::vector<MissedAlarm> want{{FakeClock::at(2024, 12, 6, 7, 0, 0), {"07:00:00  0123456", "", "", "", true}},
                                        {FakeClock::at(2024, 12, 6, 7, 30, 0), {"07:30:00  0123456", "", "/usr/bin/program", "", false}},
                                        {FakeClock::at(2024, 12, 6, 7, 45, 0), {"07:45:00  0123456", "", "", "ring.wav", false}}};
    EXPECT_EQ(told, want);
}

TEST(MissedAlarms, CheckedUpToIsTheLatestLocalTimeEvenInTheRepeatedHour)
{
    test::TempDir dir;
    FakeClock clock;
    clock.setZone(fakes::berlin2024());
    Recorder recorder;
    Scheduler scheduler{recorder};
    EXPECT_FALSE(scheduler.checkedUpTo());
    // Every second from 02:50 summer time to 02:10 winter time.
    for (auto t = FakeClock::utcAt(2024, 10, 27, 0, 50); t <= FakeClock::utcAt(2024, 10, 27, 1, 10); t += 1s) {
        clock.setUtc(t);
        scheduler.tick(clock, dir.path());
    }
    const std::optional<ClockReading> checked = scheduler.checkedUpTo();
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->local, FakeClock::at(2024, 10, 27, 2, 59, 59));
    EXPECT_EQ(lastCheckedText(*checked), "2024-10-27 02:59:59 +0200");

    // A start in the same hour from that check lists nothing of what ran.
    SaveAlarms(dir.path(), {messageAt("02:30:00  6")});
    Recorder next;
    Scheduler restarted{next};
    restarted.resumeAfter(*checked);
    clock.setUtc(FakeClock::utcAt(2024, 10, 27, 1, 40));
    restarted.tick(clock, dir.path());
    EXPECT_TRUE(next.log.empty());
}

TEST(LastCheckedText, ReadsBackWhatIsWrittenAndRefusesOtherTexts)
{
    FakeClock zone;
    zone.setZone(fakes::berlin2024());
    struct Case {
        const char* text;
        std::optional<std::chrono::sys_seconds> utc; // none: refused
    };
    const Case cases[] = {
        {"2024-10-27 02:30:00 +0200", FakeClock::utcAt(2024, 10, 27, 0, 30)},
        {"2024-10-27 02:30:00 +0100", FakeClock::utcAt(2024, 10, 27, 1, 30)},
        {"2024-12-25 04:25:00 -0530", FakeClock::utcAt(2024, 12, 25, 9, 55)},
        {"2024-12-25 04:25:00", FakeClock::utcAt(2024, 12, 25, 3, 25)}, // the zone's offset then
        {"2024-12-25 24:00:00 +0100", std::nullopt},
        {"2024-02-30 04:25:00 +0100", std::nullopt},
        {"2024-12-25 04:25:00 0100", std::nullopt},
        {"2024-12-25T04:25:00 +0100", std::nullopt},
        {"25.12.2024 04:25:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ClockReading> read = parseLastChecked(c.text, zone);
        ASSERT_EQ(read.has_value(), c.utc.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->utc, *c.utc);
        if (std::string_view(c.text).size() == 25) {
            EXPECT_EQ(lastCheckedText(*read), c.text);
        }
    }
}

// The clock alone never writes: the first check of a run, each keep() and
// the clock set back behind the last write do.
TEST(CheckMemory, WritesAtTheStartWhenKeptAndWhenTheClockWentBackOnly)
{
    fakes::MemoryStore store;
    CheckMemory memory{store};
    FakeClock zone;
    EXPECT_FALSE(memory.recall(zone));
    const auto start = FakeClock::utcAt(2024, 12, 6, 9, 0, 0);
    const auto stored = [&] { return store.value(settings::AppKey, LastCheckedValue).value_or(StoredValue{}).data; };
    const auto noteAll = [&](std::chrono::sys_seconds from, std::chrono::seconds length) {
        for (auto t = from; t < from + length; t += 1s)
            memory.note({t, LocalTime{t.time_since_epoch()}});
    };
    noteAll(start, 10min);
    EXPECT_EQ(store.batches, 1);
    EXPECT_EQ(stored(), "2024-12-06 09:00:00 +0000");
    memory.keep();
    EXPECT_EQ(store.batches, 2);
    EXPECT_EQ(stored(), "2024-12-06 09:09:59 +0000");
    memory.keep(); // nothing new
    EXPECT_EQ(store.batches, 2);
    const std::optional<ClockReading> back = memory.recall(zone);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->utc, start + 10min - 1s);

    // Set back an hour: written at once, then the clock alone again.
    noteAll(start - 1h, 5min);
    EXPECT_EQ(store.batches, 3);
    EXPECT_EQ(stored(), "2024-12-06 08:00:00 +0000");

    // A failed write is no write: the next keep() tries again.
    store.failSetValue(LastCheckedValue);
    memory.keep();
    EXPECT_EQ(stored(), "2024-12-06 08:00:00 +0000");
    store.failNothing();
    memory.keep();
    EXPECT_EQ(stored(), "2024-12-06 08:04:59 +0000");

    // A value of another type is no remembered check.
    store.put(settings::AppKey, LastCheckedValue, {ValueType::WholeNumber, {}, 5});
    EXPECT_FALSE(memory.recall(zone));
}

} // namespace
