// Every re-read in steps: a file (a slice of a large one) per turn of the
// event loop, the panes changed only once every file is read, other events
// (the timer and its alarms) run in between, and a re-read asked for
// meanwhile takes its place cleanly.

#include "alarms/core/AlarmFile.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "events/ui/DatBirthFilesU.h"
#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QTimer>

#include "app/PaneWriter.h"

#include <fstream>

using namespace zor;
using apptest::AppKey;
using apptest::BirthKey;
using apptest::DatesKey;

namespace {

void writeCp1251(const std::filesystem::path& path, const char* utf8)
{
    std::ofstream(path, std::ios::binary) << cp1251::fromUtf8(utf8).bytes;
}

class SteppedReReadTest : public apptest::MainWindowFixture {
protected:
    // Today is Sunday 20 December 2026. Two date files and a birthday file.
    SteppedReReadTest()
    {
        writeCp1251(dataDir / "d1.txt", "  21.12 Концерт\r\n  20.12 Ёлка\r\n");
        writeCp1251(dataDir / "d2.txt", "  22.12 Бал\r\n");
        writeCp1251(dataDir / "b1.txt", "21.12.1990 Ивана\r\n");
        store.putText(DatesKey, "item1", utf8Of(dataDir / "d1.txt"));
        store.putText(DatesKey, "item2", utf8Of(dataDir / "d2.txt"));
        store.putText(BirthKey, "item1", utf8Of(dataDir / "b1.txt"));
    }
    ~SteppedReReadTest() override { EXPECT_EQ(events::StructCount(), 0u) << "entries left in the event list"; }

    // A way to ask the program for a re-read.
    struct Ask {
        const char* what;
        std::function<void(TrayApp&)> ask;
    };
    static Ask ctrlR()
    {
        return {"Ctrl+R", [](TrayApp& w) { w.action("actReadEvents")->trigger(); }};
    }
    Ask midnightTick()
    {
        return {"the midnight tick", [this](TrayApp& w) {
                    fakeClock.set(fakes::FakeClock::at(2026, 12, 20, 23, 59, 59));
                    w.Timer1Timer();
                    fakeClock.set(fakes::FakeClock::at(2026, 12, 21, 0, 0, 0));
                    w.Timer1Timer();
                }};
    }

    // The event calendar's own scans, each logged with what the panes show at that moment.
    EventScanHooks loggingHooks(std::function<void(const std::string&)> atScan = {})
    {
        EventScanHooks hooks;
        hooks.scanDates = [this, atScan](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            note("dates " + utf8Of(pathFromUtf8(path).filename()));
            events::ScanDates(day, ahead, path);
            if (atScan)
                atScan(path);
            return true;
        };
        hooks.scanBirth = [this, atScan](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            note("birth " + utf8Of(pathFromUtf8(path).filename()));
            events::ScanBirth(day, ahead, path, dataDir, false);
            if (atScan)
                atScan(path);
            return true;
        };
        return hooks;
    }
    void note(const std::string& what)
    {
        const int shown = app ? app->datesText().lineCount() + app->birthText().lineCount() : -1;
        log.push_back(what + " (" + std::to_string(shown) + " shown)");
    }
    void finishSteps()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !app->readingInSteps(); }));
    }

    std::vector<std::string> log;
};

const QString Dates = QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт\nЧерез 2 дня  Бал");
const QString Birth = QStringLiteral("Завтра  Ивана (36-я годовщина)");

TEST_F(SteppedReReadTest, FilesAreReadAfterStartUpAndThePanesFilledOnceAtTheEnd)
{
    TrayApp& w = make(loggingHooks(), ReReadMode::InSteps);
    EXPECT_TRUE(log.empty()) << "a file was read before the event loop turned";
    EXPECT_TRUE(w.readingInSteps());
    EXPECT_TRUE(w.datesText().toPlainText().isEmpty());
    EXPECT_TRUE(w.birthText().toPlainText().isEmpty());
    finishSteps();

    const std::vector<std::string> expected = {"dates d1.txt (0 shown)", "dates d2.txt (0 shown)",
                                               "birth b1.txt (0 shown)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(w.datesText().toPlainText(), Dates);
    EXPECT_EQ(w.birthText().toPlainText(), Birth);
    EXPECT_EQ(QColor(w.datesText().lineColor(0)), QColor(255, 0, 0));
    // The window made now draws them.
    EXPECT_EQ(shown().redDates()->toPlainText(), Dates);
    EXPECT_EQ(fmMain->redBirth()->toPlainText(), Birth);
    EXPECT_EQ(fakes::FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка — сегодня 1 событие"));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(SteppedReReadTest, OtherEventsRunBetweenTheFiles)
{
    // Each scan posts an event; it runs before the next file is read.
    auto hooks = loggingHooks([this](const std::string& path) {
        QTimer::singleShot(0, [this, path] { log.push_back("event after " + utf8Of(pathFromUtf8(path).filename())); });
    });
    make(std::move(hooks), ReReadMode::InSteps);
    finishSteps();
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {"dates d1.txt (0 shown)", "event after d1.txt", "dates d2.txt (0 shown)",
                                               "event after d2.txt", "birth b1.txt (0 shown)", "event after b1.txt"};
    EXPECT_EQ(log, expected);
}

TEST_F(SteppedReReadTest, AReReadAskedForMeanwhileTakesItsPlace)
{
    const std::vector<Ask> cases = {
        ctrlR(),
        midnightTick(),
        {"another re-read in steps", [](TrayApp& w) { w.readEventsInSteps(); }},
    };
    for (const Ask& c : cases) {
        SCOPED_TRACE(c.what);
        fakeClock.set(fakes::FakeClock::at(2026, 12, 20, 10, 0, 0));
        log.clear();
        bool asked = false;
        // Between the first and the second file, the re-read is asked for.
        auto hooks = loggingHooks([&](const std::string&) {
            if (!asked) {
                asked = true;
                QTimer::singleShot(0, [&] { c.ask(*app); });
            }
        });
        TrayApp& w = make(std::move(hooks), ReReadMode::InSteps);
        finishSteps();
        // The first file's entries were dropped, not listed twice.
        const bool midnight = std::string(c.what) == "the midnight tick";
        EXPECT_EQ(w.datesText().toPlainText(), midnight ? QStringLiteral("Сегодня  Концерт\nЗавтра  Бал") : Dates);
        EXPECT_EQ(w.birthText().toPlainText(), midnight ? QStringLiteral("Сегодня  Ивана (36-я годовщина)") : Birth);
        EXPECT_EQ(log.front(), "dates d1.txt (0 shown)");
        EXPECT_EQ(std::count(log.begin(), log.end(), "dates d1.txt (0 shown)"), 2);
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("dates d2"); }), 1);
        EXPECT_EQ(events::StructCount(), 0u);
        app.reset();
    }
}

TEST_F(SteppedReReadTest, AnErrorInAStepEndsTheReReadAndIsShown)
{
    bool failed = false;
    auto hooks = loggingHooks([&failed](const std::string& path) {
        if (path.ends_with("d2.txt") && !failed) {
            failed = true;
            throw AppError("Cannot open file d2.txt");
        }
    });
    TrayApp& w = make(std::move(hooks), ReReadMode::InSteps);
    finishSteps();
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Cannot open file d2.txt."));
    const std::vector<std::string> expected = {"dates d1.txt (0 shown)", "dates d2.txt (0 shown)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(w.datesText().lineCount(), 0);
    EXPECT_EQ(events::StructCount(), 0u);
    // The next re-read starts from nothing.
    w.action("actReadEvents")->trigger();
    finishSteps();
    EXPECT_EQ(w.datesText().toPlainText(), Dates);
}

// Each way to ask for a re-read: it returns with the panes as they were, the
// files are read over later turns, and the panes change once, to the new lines.
TEST_F(SteppedReReadTest, EveryReReadRunsInStepsAndChangesThePanesOnce)
{
    const std::vector<Ask> cases = {
        ctrlR(),
        {"the file lists' close",
         [](TrayApp& w) {
             QTimer::singleShot(0, [] { fmDatBirthFiles->reject(); });
             w.action("actDates")->trigger();
         }},
        {"a settings save", [](TrayApp& w) { w.runningSettings().save(w.runningSettings()); }},
        {"a settings load with another look-ahead",
         [this](TrayApp& w) {
             store.putText(AppKey, "days", "5");
             w.runningSettings().load();
         }},
        midnightTick(),
    };
    for (const Ask& c : cases) {
        SCOPED_TRACE(c.what);
        fakeClock.set(fakes::FakeClock::at(2026, 12, 20, 10, 0, 0));
        store.putText(AppKey, "days", "20");
        writeCp1251(dataDir / "d2.txt", "  22.12 Бал\r\n");
        TrayApp& w = make(loggingHooks(), ReReadMode::InSteps);
        finishSteps();
        ASSERT_EQ(w.datesText().toPlainText(), Dates);
        int changes = 0;
        QObject::connect(&w, &TrayApp::panesChanged, [&] { ++changes; });
        writeCp1251(dataDir / "d2.txt", "  22.12 Бал\r\n  23.12 Ужин\r\n");
        log.clear();

        c.ask(w);
        EXPECT_TRUE(w.readingInSteps());
        EXPECT_EQ(w.datesText().toPlainText(), Dates);
        EXPECT_EQ(changes, 0);
        finishSteps();
        // Every file was read after the command had returned, none shown before the end.
        const std::vector<std::string> expected = {"dates d1.txt (4 shown)", "dates d2.txt (4 shown)",
                                                   "birth b1.txt (4 shown)"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(w.datesText().toPlainText().endsWith(QStringLiteral("Ужин")));
        EXPECT_EQ(w.birthText().lineCount(), 1);
        app.reset();
    }
}

// A file far larger than a step's share is read over many turns of the
// event loop, and yields what the scan at once yields.
TEST_F(SteppedReReadTest, ALargeFileIsReadInSlicesOverManyTurns)
{
    std::string big;
    for (int i = 0; i < 40000; ++i)
        big += "  " + std::string(i % 2 ? "22.12" : "15.01") + " Событие номер " + std::to_string(i) + "\r\n";
    writeCp1251(dataDir / "d2.txt", big.c_str());
    EventScanHooks oneSliceAStep;
    oneSliceAStep.stepTime = std::chrono::milliseconds(0);
    TrayApp& w = make(oneSliceAStep, ReReadMode::InSteps);
    int turns = 0;
    std::function<void()> count = [&] {
        ++turns;
        if (w.readingInSteps())
            QTimer::singleShot(0, count);
    };
    QTimer::singleShot(0, count);
    finishSteps();
    // Three files and two prints would take five turns, were each read whole
    // in one; the large file's 1.2 MB alone takes more.
    EXPECT_GT(turns, 8);

    events::ScanDates(zor::today(), 20, utf8Of(dataDir / "d1.txt"));
    events::ScanDates(zor::today(), 20, utf8Of(dataDir / "d2.txt"));
    PaneText atOnce;
    PaneWriter writer(atOnce, w.paneLook().palette);
    events::PrintDates(writer, 0);
    EXPECT_EQ(w.datesText().lineCount(), 20002);
    EXPECT_EQ(w.datesText().toPlainText(), atOnce.toPlainText());
}

// The one-second timer ticks between the steps: an alarm due while a long
// re-read runs fires at its second, not when the re-read is over.
TEST_F(SteppedReReadTest, AnAlarmFiresAtItsSecondDuringALongReRead)
{
    alarms::SaveAlarms(dataDir, {{"10:00:01  6", "", "", "ring.wav", false}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool firedWhileReading = false;
    std::string clockAtFire;
    EventScanHooks hooks;
    // The first date file takes steps until the alarm has fired (or the deadline).
    hooks.scanDates = [&](auto, auto, const std::string& path) {
        if (!path.ends_with("d1.txt"))
            return true;
        fakeClock.set(fakes::FakeClock::at(2026, 12, 20, 10, 0, 1));
        firedWhileReading = !alarmServices.sound.played.empty();
        if (firedWhileReading)
            clockAtFire = app->clockText().toStdString();
        return firedWhileReading || std::chrono::steady_clock::now() > deadline;
    };
    make(std::move(hooks), ReReadMode::InSteps);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->readingInSteps(); }, 10000));
    EXPECT_TRUE(firedWhileReading);
    EXPECT_EQ(alarmServices.sound.played, std::vector<std::filesystem::path>{"ring.wav"});
    EXPECT_EQ(clockAtFire, "20.12.2026 10:00:01");
}

// The re-read at once is made of the same steps and fails the same way.
TEST_F(SteppedReReadTest, AnErrorInAReReadAtOnceLeavesNoEntryForTheNext)
{
    bool fail = false;
    auto hooks = loggingHooks([&fail](const std::string& path) {
        if (path.ends_with("d2.txt") && fail) {
            fail = false;
            throw AppError("Cannot open file d2.txt");
        }
    });
    TrayApp& w = make(std::move(hooks), ReReadMode::AtOnce);
    ASSERT_EQ(w.datesText().toPlainText(), Dates);
    fail = true;
    w.action("actReadEvents")->trigger();
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Cannot open file d2.txt."));
    EXPECT_EQ(w.datesText().lineCount(), 0);
    EXPECT_EQ(events::StructCount(), 0u) << "d1.txt's entries left for the next print";
    w.action("actReadEvents")->trigger();
    EXPECT_EQ(w.datesText().toPlainText(), Dates);
    EXPECT_EQ(w.birthText().toPlainText(), Birth);
}

TEST_F(SteppedReReadTest, TheWindowGoingMidwayLeavesNothingInTheEventList)
{
    make(loggingHooks(), ReReadMode::InSteps);
    QTimer::singleShot(0, [this] { app.reset(); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app; }));
    EXPECT_EQ(events::StructCount(), 0u);
}

TEST_F(SteppedReReadTest, TodaysNoticeWaitsForThePanes)
{
    store.putText(AppKey, "Notify", "1");
    make(loggingHooks(), ReReadMode::InSteps);
    EXPECT_TRUE(notifierFactory.last->notices.empty());
    finishSteps();
    ASSERT_EQ(notifierFactory.last->notices.size(), 1u);
    EXPECT_EQ(notifierFactory.last->notices[0].body, QStringLiteral("Ёлка"));
}

} // namespace
