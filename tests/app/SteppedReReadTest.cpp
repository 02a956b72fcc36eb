// The start-up re-read in steps: a file per turn of the event loop, the
// panes filled only once every file is read, other events (the timer) run in
// between, and a re-read asked for meanwhile takes its place cleanly.

#include "tests/support/MainWindowFixture.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"

#include <QAction>
#include <QTimer>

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
        store.putText(DatesKey, "item1", (dataDir / "d1.txt").string());
        store.putText(DatesKey, "item2", (dataDir / "d2.txt").string());
        store.putText(BirthKey, "item1", (dataDir / "b1.txt").string());
    }
    ~SteppedReReadTest() override { EXPECT_EQ(events::StructCount(), 0u) << "entries left in the event list"; }

    // The event calendar's own scans, each logged with what the panes show at that moment.
    EventScanHooks loggingHooks(std::function<void(const std::string&)> atScan = {})
    {
        EventScanHooks hooks;
        hooks.scanDates = [this, atScan](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            note("dates " + std::filesystem::path(path).filename().string());
            events::ScanDates(day, ahead, path);
            if (atScan)
                atScan(path);
        };
        hooks.scanBirth = [this, atScan](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            note("birth " + std::filesystem::path(path).filename().string());
            events::ScanBirth(day, ahead, path, dataDir, false);
            if (atScan)
                atScan(path);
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
    TrayApp& w = make(loggingHooks(), StartUpRead::InSteps);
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
        QTimer::singleShot(0, [this, path] { log.push_back("event after " + std::filesystem::path(path).filename().string()); });
    });
    make(std::move(hooks), StartUpRead::InSteps);
    finishSteps();
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {"dates d1.txt (0 shown)", "event after d1.txt", "dates d2.txt (0 shown)",
                                               "event after d2.txt", "birth b1.txt (0 shown)", "event after b1.txt"};
    EXPECT_EQ(log, expected);
}

TEST_F(SteppedReReadTest, AReReadAskedForMeanwhileTakesItsPlace)
{
    struct Case {
        const char* what;
        std::function<void(TrayApp&)> ask;
    };
    const std::vector<Case> cases = {
        {"Ctrl+R", [](TrayApp& w) { w.action("actReadEvents")->trigger(); }},
        {"the midnight tick",
         [this](TrayApp& w) {
             fakeClock.set(fakes::FakeClock::at(2026, 12, 20, 23, 59, 59));
             w.Timer1Timer();
             fakeClock.set(fakes::FakeClock::at(2026, 12, 21, 0, 0, 0));
             w.Timer1Timer();
         }},
        {"another re-read in steps", [](TrayApp& w) { w.readEventsInSteps(); }},
    };
    for (const Case& c : cases) {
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
        TrayApp& w = make(std::move(hooks), StartUpRead::InSteps);
        finishSteps();
        // The first file's entries were dropped, not listed twice.
        const bool midnight = std::string(c.what) == "the midnight tick";
        EXPECT_EQ(w.datesText().toPlainText(),
                  midnight ? QStringLiteral("Сегодня  Концерт\nЗавтра  Бал") : Dates);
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
    TrayApp& w = make(std::move(hooks), StartUpRead::InSteps);
    finishSteps();
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Cannot open file d2.txt."));
    const std::vector<std::string> expected = {"dates d1.txt (0 shown)", "dates d2.txt (0 shown)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(w.datesText().lineCount(), 0);
    EXPECT_EQ(events::StructCount(), 0u);
    // The next re-read starts from nothing.
    w.action("actReadEvents")->trigger();
    EXPECT_EQ(w.datesText().toPlainText(), Dates);
}

// The re-read at once (Ctrl+R) is made of the same steps and fails the same way.
TEST_F(SteppedReReadTest, AnErrorInAReReadAtOnceLeavesNoEntryForTheNext)
{
    bool fail = false;
    auto hooks = loggingHooks([&fail](const std::string& path) {
        if (path.ends_with("d2.txt") && fail) {
            fail = false;
            throw AppError("Cannot open file d2.txt");
        }
    });
    TrayApp& w = make(std::move(hooks), StartUpRead::AtOnce);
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
    make(loggingHooks(), StartUpRead::InSteps);
    QTimer::singleShot(0, [this] { app.reset(); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app; }));
    EXPECT_EQ(events::StructCount(), 0u);
}

TEST_F(SteppedReReadTest, TodaysNoticeWaitsForThePanes)
{
    store.putText(AppKey, "Notify", "1");
    make(loggingHooks(), StartUpRead::InSteps);
    EXPECT_TRUE(notifierFactory.last->notices.empty());
    finishSteps();
    ASSERT_EQ(notifierFactory.last->notices.size(), 1u);
    EXPECT_EQ(notifierFactory.last->notices[0].body, QStringLiteral("Ёлка"));
}

} // namespace
