// The one-second tick sleeps while no window shows the clock and nothing is
// due, and wakes for what it could not foresee.

#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/MissedU.h"
#include "platform/qt/ClockWatch.h"
#include "platform/qt/Ticker.h"
#include "tests/support/MainWindowFixture.h"

#include <chrono>
#include <functional>

using namespace zor;
using namespace std::chrono_literals;
using fakes::FakeClock;

namespace {

class QuietTimerTest : public apptest::MainWindowFixture {
protected:
    TrayApp& make()
    {
        EventScanHooks none; // the panes are not under test here
        none.scanDates = none.scanBirth = [](auto, auto, const std::string&) { return true; };
        none.printDates = none.printBirth = [](events::EventPane&) {};
        MainWindowFixture::make(none);
        ticker = app->findChild<Ticker*>(QStringLiteral("Timer1"));
        return *app;
    }
    void tickAt(int h, int mi, int s, unsigned day = 20)
    {
        fakeClock.set(FakeClock::at(2026, 12, day, h, mi, s)); // the 20th is a Sunday
        app->Timer1Timer();
    }
    // How long the timer sleeps from now, to the second.
    std::chrono::seconds sleep() const
    {
        return std::chrono::round<std::chrono::seconds>(ticker->nextDue() - std::chrono::steady_clock::now());
    }

    Ticker* ticker = nullptr;
};

// Hidden, the tick sleeps until the next alarm, midnight or an hour,
// whichever comes first; seen, it ticks every second.
TEST_F(QuietTimerTest, SleepsUntilTheNextSecondThatAsksForATick)
{
    struct Case {
        const char* name;
        std::vector<alarms::AlarmRecord> alarms;
        int hour, minute;
        bool shown;
        std::chrono::seconds sleep;
    } const cases[] = {
        {"the next alarm", {{"10:20:00  6", "a", "", "", false}}, 10, 0, false, 20min},
        {"an alarm of another day", {{"10:20:00  5", "a", "", "", false}}, 10, 0, false, 1h},
        {"midnight", {}, 23, 30, false, 30min},
        {"an hour at the longest", {}, 10, 0, false, 1h},
        {"the clock seen", {{"10:20:00  6", "a", "", "", false}}, 10, 0, true, 1s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alarms::SaveAlarms(dataDir, c.alarms);
        make();
        if (c.shown)
            shown();
        tickAt(c.hour, c.minute, 0);
        ASSERT_NE(ticker, nullptr);
        // Measured from the latest tick or the start, just before.
        EXPECT_LE(sleep(), c.sleep);
        EXPECT_GE(sleep(), c.sleep - 1s);
    }
}

// After the sleep the alarm fires at its second and midnight renews the
// weekday, as with a tick every second; a tick that comes much later than
// planned (a sleep of the machine) lists the alarm as missed instead.
TEST_F(QuietTimerTest, ThePlannedTickIsNoGapButAMuchLaterOneIs)
{
    alarms::SaveAlarms(dataDir, {{"10:20:00  6", "a", "", "", false}});
    make();
    tickAt(10, 0, 0);
    tickAt(10, 20, 5); // a little late: it catches up from the planned second
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(!fmMissed || !fmMissed->isVisible());

    tickAt(23, 50, 0); // a gap: nothing was due since
    EXPECT_EQ(app->weekDay(), QStringLiteral("Воскресенье"));
    tickAt(0, 0, 0, 21);
    EXPECT_EQ(app->weekDay(), QStringLiteral("Понедельник"));

    recorded.shown.clear();
    tickAt(10, 0, 0, 27); // the next Sunday
    tickAt(10, 25, 0, 27);
    EXPECT_TRUE(recorded.shown.empty());
    ASSERT_NE(fmMissed, nullptr);
    EXPECT_TRUE(fmMissed->isVisible());
}

// Each of what the sleep does not foresee brings a tick at once: the main
// window shown, Bud.dat saved by the alarm list or written by another
// program, the clock watch's change.
TEST_F(QuietTimerTest, WhatTheSleepDoesNotForeseeWakesIt)
{
    ClockWatch watch;
    struct Case {
        const char* name;
        std::function<void()> wake;
    } const cases[] = {
        {"the window shown", [&] { shown(); }},
        {"Bud.dat written by another program",
         [&] {
             alarms::SaveAlarms(dataDir, {{"11:00:00  6", "b", "", "", false}});
         }},
        {"Bud.dat saved by the alarm list",
         [&] {
             app->actBudExecute();
             fmBud->writeRow(fmBud->RowCount() - 1, {"11:30:00  0123456", "обед", "", "", "-"});
         }},
        {"the clock set, the zone changed or a resume", [&] { Q_EMIT watch.changed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alarms::SaveAlarms(dataDir, {});
        make();
        app->wakeOn(watch);
        tickAt(10, 0, 0);
        ASSERT_GE(sleep(), 59min);
        fakeClock.set(FakeClock::at(2026, 12, 20, 10, 5, 0));
        c.wake();
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->clockText() == QStringLiteral("20.12.2026 10:05:00"); }, 3000));
        if (fmBud)
            fmBud->close();
    }
}

// An alarm another program writes while the tick sleeps: the ticks it wakes
// plan the next sleep to end at that alarm, which fires at its second, also
// when the file changes twice within the second the first wake checked.
TEST_F(QuietTimerTest, AnAlarmWrittenDuringTheSleepEndsTheNextOne)
{
    alarms::SaveAlarms(dataDir, {});
    make();
    tickAt(10, 0, 0);
    ASSERT_GE(sleep(), 59min);
    tickAt(10, 5, 0); // the wake for a first change, the file not written yet
    alarms::SaveAlarms(dataDir, {{"10:05:30  6", "tea", "", "", false}});
    app->Timer1Timer(); // the wake for its move into place, the same second
    EXPECT_LE(sleep(), 30s);
    tickAt(10, 5, 30);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("tea")});
}

} // namespace
