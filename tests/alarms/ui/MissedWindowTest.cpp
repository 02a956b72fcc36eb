// «Пропущенные будильники» from the main window's tick: what a start after a
// time off and a later gap list, that none of it runs, the preference that
// turns it off, and the last check kept in the store.
#include "alarms/core/AlarmFile.h"
#include "alarms/core/CheckMemory.h"
#include "alarms/ui/MissedU.h"
#include "platform/core/Cp1251.h"
#include "tests/support/MainWindowFixture.h"

#include <QPushButton>
#include <QTableWidget>

using namespace zor;
using fakes::FakeClock;
using namespace std::chrono_literals;

namespace {

class MissedWindow : public apptest::MainWindowFixture {
protected:
    MissedWindow()
    {
        // Sunday 20 December 2026 (weekday 6), the morning after a night off.
        fakeClock.set(FakeClock::at(2026, 12, 20, 10, 0, 0));
        alarms::SaveAlarms(dataDir, {{"23:30:00  5", cp("спать"), "", "", true},
                                     {"07:00:00  6", "", "/usr/bin/radio", "ring.wav", false},
                                     {"10:30:00  6", cp("чай"), "", "", false},
                                     {"12:30:00  6", cp("обед"), "", "", false},
                                     {"13:30:00  6", cp("полдник"), "", "", false}});
    }
    static std::string cp(const char* utf8) { return cp1251::fromUtf8(utf8).bytes; }

    void remember(const char* text) { store.putText(apptest::AppKey, alarms::LastCheckedValue, text); }
    std::string remembered() const
    {
        auto& s = const_cast<fakes::MemoryStore&>(store);
        return s.value(apptest::AppKey, alarms::LastCheckedValue).value_or(StoredValue{}).data;
    }
    void tickAt(LocalTime t)
    {
        fakeClock.set(t);
        app->Timer1Timer();
    }
    // The rows of the window's grid, cells joined by "|".
    static QStringList rows()
    {
        QStringList out;
        const QTableWidget& grid = *fmMissed->StringGrid1();
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.columnCount(); ++c)
                cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(MissedWindow, AStartAfterANightOffListsTheNightsAlarmsOldestFirstAndRunsNone)
{
    remember("2026-12-19 22:00:00 +0000");
    make();
    ASSERT_EQ(fmMissed, nullptr); // made on first showing
    tickAt(FakeClock::at(2026, 12, 20, 10, 0, 1));

    ASSERT_NE(fmMissed, nullptr);
    EXPECT_TRUE(fmMissed->isVisible());
    EXPECT_EQ(fmMissed->parentWidget(), nullptr); // the program owns it, with or without a main window
    EXPECT_EQ(fmMissed->windowTitle(), QStringLiteral("Пропущенные будильники"));
    QStringList titles;
    for (int c = 0; c < fmMissed->StringGrid1()->columnCount(); ++c)
        titles << fmMissed->StringGrid1()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Сообщение"),
                                   QStringLiteral("Открыть"), QStringLiteral("Проиграть"),
                                   QStringLiteral("Выключить компьютер")}));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("19.12.2026|23:30:00|спать|||+"),
                                   QStringLiteral("20.12.2026|07:00:00||/usr/bin/radio|ring.wav|-")}));
    // Nothing of them ran: no shutdown, no program, no sound, no box.
    EXPECT_TRUE(alarmServices.power.calls.empty());
    EXPECT_TRUE(alarmServices.opener.opened.empty());
    EXPECT_TRUE(alarmServices.sound.played.empty());
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(MissedWindow, ALaterGapAddsToTheOpenWindowAndClosingStartsANewList)
{
    remember("2026-12-19 22:00:00 +0000");
    make();
    tickAt(FakeClock::at(2026, 12, 20, 10, 0, 0));
    TfmMissed* first = fmMissed;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(rows().size(), 2);

    // Asleep from 10:00 to 11:00: «чай» at 10:30 is added below.
    tickAt(FakeClock::at(2026, 12, 20, 11, 0, 0));
    EXPECT_EQ(fmMissed, first);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("19.12.2026|23:30:00|спать|||+"),
                                   QStringLiteral("20.12.2026|07:00:00||/usr/bin/radio|ring.wav|-"),
                                   QStringLiteral("20.12.2026|10:30:00|чай|||-")}));
    EXPECT_TRUE(recorded.shown.empty());

    // «Закрыть» and Escape close it; the next gap lists only its own alarms.
    struct Case {
        const char* how;
        std::function<void()> close;
        LocalTime awake, asleep; // ticks before and after the next gap
        const char* row;
    };
    const Case cases[] = {
        {"Закрыть", [] { fmMissed->findChild<QPushButton*>(QStringLiteral("btnClose"))->click(); },
         FakeClock::at(2026, 12, 20, 11, 0, 1), FakeClock::at(2026, 12, 20, 13, 0, 0),
         "20.12.2026|12:30:00|обед|||-"},
        {"Escape", [] { QTest::keyClick(fmMissed, Qt::Key_Escape); }, FakeClock::at(2026, 12, 20, 13, 0, 1),
         FakeClock::at(2026, 12, 20, 14, 0, 0), "20.12.2026|13:30:00|полдник|||-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.close();
        EXPECT_FALSE(fmMissed->isVisible());
        tickAt(c.awake);
        EXPECT_FALSE(fmMissed->isVisible());
        tickAt(c.asleep);
        EXPECT_EQ(fmMissed, first);
        EXPECT_TRUE(fmMissed->isVisible());
        EXPECT_EQ(rows(), QStringList{QString::fromUtf8(c.row)});
        EXPECT_TRUE(recorded.shown.empty());
    }
}

TEST_F(MissedWindow, NothingIsListedOnAFirstStartAfterAClockSetBackOrWithThePreferenceOff)
{
    struct Case {
        const char* name;
        const char* remembered; // nothing: a first start
        const char* showMissed; // the stored preference, nothing: its default
        bool listed;
    };
    const Case cases[] = {
        {"first start", nullptr, nullptr, false},
        {"clock before the last check", "2026-12-20 12:00:00 +0000", nullptr, false},
        {"preference off", "2026-12-19 22:00:00 +0000", "0", false},
        {"preference on", "2026-12-19 22:00:00 +0000", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteValue(apptest::AppKey, alarms::LastCheckedValue);
        store.deleteValue(apptest::AppKey, "ShowMissed");
        if (c.remembered)
            remember(c.remembered);
        if (c.showMissed)
            store.putText(apptest::AppKey, "ShowMissed", c.showMissed);
        make();
        tickAt(FakeClock::at(2026, 12, 20, 10, 0, 0));
        EXPECT_EQ(fmMissed != nullptr, c.listed);
        EXPECT_TRUE(alarmServices.power.calls.empty());
        // The last check is kept whatever is listed.
        EXPECT_EQ(remembered(), "2026-12-20 10:00:00 +0000");
        app.reset();
    }
}

// The last check is written at the start, as alarms fire or are told as
// missed (there already while the box is open), and at the end; ticks with
// nothing to do, a gap without missed alarms among them, write nothing.
TEST_F(MissedWindow, TheLastCheckIsWrittenAtTheStartAsAlarmsFireOrAreMissedAndAtTheEnd)
{
    make();
    const auto writes = [&] {
        return std::count_if(store.log.begin(), store.log.end(), [](const std::string& line) {
            return line.find(" " + alarms::LastCheckedValue + "=") != std::string::npos;
        });
    };
    std::vector<std::string> storedUnderBox;
    recorded.onShow = [&](const fakes::BoxRecord&) { storedUnderBox.push_back(remembered()); };
    const auto ticksFrom = [&](LocalTime from, LocalTime to) {
        for (LocalTime t = from; t <= to; t += 1s)
            tickAt(t);
    };
    const auto before = writes();
    ticksFrom(FakeClock::at(2026, 12, 20, 10, 29, 0), FakeClock::at(2026, 12, 20, 10, 29, 59));
    EXPECT_EQ(writes() - before, 1);
    EXPECT_EQ(remembered(), "2026-12-20 10:29:00 +0000");

    ticksFrom(FakeClock::at(2026, 12, 20, 10, 30, 0), FakeClock::at(2026, 12, 20, 10, 35, 0)); // «чай» fires
    EXPECT_EQ(storedUnderBox, std::vector<std::string>{"2026-12-20 10:30:00 +0000"});
    EXPECT_EQ(writes() - before, 2);

    tickAt(FakeClock::at(2026, 12, 20, 11, 0, 0)); // a gap that missed nothing
    EXPECT_EQ(writes() - before, 2);
    tickAt(FakeClock::at(2026, 12, 20, 12, 40, 0)); // a gap that missed «обед»
    ASSERT_TRUE(fmMissed && fmMissed->isVisible());
    EXPECT_EQ(writes() - before, 3);
    EXPECT_EQ(remembered(), "2026-12-20 12:40:00 +0000");

    ticksFrom(FakeClock::at(2026, 12, 20, 12, 40, 1), FakeClock::at(2026, 12, 20, 12, 45, 0));
    EXPECT_EQ(writes() - before, 3);
    app->action("actExit")->trigger();
    EXPECT_EQ(writes() - before, 4);
    EXPECT_EQ(remembered(), "2026-12-20 12:45:00 +0000");
}

} // namespace
