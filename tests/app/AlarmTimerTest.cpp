// The main window's one-second tick with alarms in Bud.dat, and Ctrl+S.

#include "tests/support/MainWindowFixture.h"
#include "alarms/core/AlarmFile.h"
#include "platform/core/Cp1251.h"
#include "tests/support/TempDir.h"

#include <QLabel>

using namespace zor;
using alarms::AlarmRecord;
using fakes::BoxRecord;
using fakes::FakeClock;

namespace {

std::string cp(const char* utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

class AlarmTimerTest : public apptest::MainWindowFixture {
protected:
    AlarmTimerTest()
    {
        fakeClock.set(FakeClock::at(2026, 12, 20, 8, 59, 58)); // a Sunday
    }

    TrayApp& make()
    {
        EventScanHooks quiet; // the panes are not under test here
        quiet.scanDates = quiet.scanBirth = [](auto, auto, const std::string&) { return true; };
        quiet.printDates = quiet.printBirth = [](events::EventPane&) {};
        return MainWindowFixture::make(quiet);
    }
    void tickAt(int h, int mi, int s, unsigned day = 20)
    {
        fakeClock.set(FakeClock::at(2026, 12, day, h, mi, s));
        app->Timer1Timer();
    }

    fakes::FakeSound& sound = alarmServices.sound;
    fakes::FakeOpener& opener = alarmServices.opener;
    fakes::FakePower& power = alarmServices.power;
};

TEST_F(AlarmTimerTest, DueAlarmRunsItsActionsInOrderFromTheProgramsFolder)
{
    make();
    TfmMain& w = shown();
    alarms::SaveAlarms(dataDir, {{"09:00:00  6", cp("Пора"), "notes.txt", "ring.wav", true}});
    power.connectResult = false;
    // What had happened when each box opened.
    std::vector<std::pair<std::size_t, std::size_t>> doneAtBox;
    recorded.onShow = [&](const BoxRecord&) { doneAtBox.emplace_back(sound.played.size(), opener.opened.size()); };

    tickAt(8, 59, 59);
    EXPECT_TRUE(recorded.shown.empty());
    tickAt(9, 0, 0);

    EXPECT_EQ(w.Panel1()->text(), QStringLiteral("20.12.2026 09:00:00"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dataDir));
    EXPECT_EQ(power.calls, (std::vector<std::string>{"connect", "may", "off"}));
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Ошибка при выполннии OpenProcessToken"), QStringLiteral("Пора")}));
    // An alarm's shutdown does not ask first.
    for (const BoxRecord& b : recorded.shown) {
        EXPECT_EQ(b.kind, BoxRecord::Kind::Message);
        EXPECT_EQ(b.title, QStringLiteral("Зорянка"));
    }
    // The shutdown's box came before the sound and the program, the message after both.
    ASSERT_EQ(doneAtBox.size(), 2u);
    EXPECT_EQ(doneAtBox[0], std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(doneAtBox[1], std::make_pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(sound.played, (std::vector<std::filesystem::path>{"ring.wav"}));
    EXPECT_EQ(opener.opened, (std::vector<std::filesystem::path>{"notes.txt"}));
}

// The tick makes the data folder current once, not every second; an
// alarm's sound and program, which may be named relative to it, still start
// from it wherever the current folder was moved since.
TEST_F(AlarmTimerTest, TicksLeaveTheCurrentFolderButAlarmsStartFromTheProgramsFolder)
{
    make();
    alarms::SaveAlarms(dataDir,
                       {{"09:00:00  6", "", "notes.txt", "", false}, {"09:00:01  6", "", "", "ring.wav", false}});
    const std::filesystem::path programs = std::filesystem::canonical(dataDir);
    tickAt(8, 59, 58);
    EXPECT_EQ(std::filesystem::current_path(), programs);
    test::TempDir elsewhere;
    const auto moveAway = [&] { std::filesystem::current_path(elsewhere.path()); };
    moveAway();
    tickAt(8, 59, 59);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(elsewhere.path()));
    tickAt(9, 0, 0);
    EXPECT_EQ(opener.openedFrom, std::vector{programs});
    moveAway();
    tickAt(9, 0, 1);
    EXPECT_EQ(sound.playedFrom, std::vector{programs});
    std::filesystem::current_path(programs); // before elsewhere goes
}

TEST_F(AlarmTimerTest, AlarmDueWhileAMessageIsOpenFiresOnTop)
{
    make();
    TfmMain& w = shown();
    alarms::SaveAlarms(dataDir, {{"09:00:00  0123456", cp("первый"), "", "", false},
                                 {"09:01:00  0123456", cp("второй"), "", "", false}});
    QStringList clockUnderBoxes;
    recorded.onShow = [&](const BoxRecord& box) {
        clockUnderBoxes << w.Panel1()->text();
        if (box.text == QStringLiteral("первый"))
            tickAt(9, 1, 0); // the timer goes on while the box is open
    };
    tickAt(8, 59, 59);
    tickAt(9, 0, 0);
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("первый"), QStringLiteral("второй")}));
    EXPECT_EQ(clockUnderBoxes,
              (QStringList{QStringLiteral("20.12.2026 09:00:00"), QStringLiteral("20.12.2026 09:01:00")}));
}

TEST_F(AlarmTimerTest, MidnightRenewsTheWeekdayAfterThatSecondsAlarms)
{
    make();
    TfmMain& w = shown();
    alarms::SaveAlarms(dataDir, {{"00:00:00  0", cp("полночь"), "", "", false}});
    QString weekdayUnderBox;
    recorded.onShow = [&](const BoxRecord&) { weekdayUnderBox = w.Label1()->text(); };
    tickAt(23, 59, 59);
    tickAt(0, 0, 0, 21);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("полночь")});
    EXPECT_EQ(weekdayUnderBox, QStringLiteral("Воскресенье"));
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Понедельник"));
}

TEST_F(AlarmTimerTest, AFailingMidnightReReadStillRenewsTheWeekdayAndLaterAlarms)
{
    make();
    TfmMain& w = shown();
    store.put(apptest::DatesKey, "item1", {ValueType::WholeNumber, {}, 1});
    alarms::SaveAlarms(dataDir, {{"00:00:01  0", cp("после"), "", "", false}});
    tickAt(23, 59, 59);
    tickAt(0, 0, 1, 21); // catches up 00:00:00 and 00:00:01
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Invalid data type for 'item1'"), QStringLiteral("после")}));
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Понедельник"));
}

TEST_F(AlarmTimerTest, TheRepeatedHourShowsItsTimesAgainAndFiresNothingTwice)
{
    make();
    TfmMain& w = shown();
    alarms::SaveAlarms(dataDir, {{"02:30:00  6", cp("половина третьего"), "", "", false}});
    fakeClock.setZone(fakes::berlin2024());
    QStringList halfPast;
    // Every second from 02:29:59 summer time to 02:30:00 winter time, on Sunday 27 October 2024.
    for (auto t = FakeClock::utcAt(2024, 10, 27, 0, 29, 59); t <= FakeClock::utcAt(2024, 10, 27, 1, 30, 0);
         t += std::chrono::seconds{1}) {
        fakeClock.setUtc(t);
        app->Timer1Timer();
        if (w.Panel1()->text().endsWith(QStringLiteral(" 02:30:00")))
            halfPast << w.Panel1()->text();
    }
    EXPECT_EQ(halfPast, (QStringList{QStringLiteral("27.10.2024 02:30:00"), QStringLiteral("27.10.2024 02:30:00")}));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("половина третьего")});
}

TEST_F(AlarmTimerTest, WithoutBudDatTheClockStillRuns)
{
    make();
    TfmMain& w = shown();
    tickAt(10, 0, 0);
    EXPECT_EQ(w.Panel1()->text(), QStringLiteral("20.12.2026 10:00:00"));
    EXPECT_TRUE(recorded.shown.empty());
}

// Ctrl+S asks first; only «Да» powers off. Cancel (the close box) is a no.
TEST_F(AlarmTimerTest, CtrlSAsksBeforeShuttingDown)
{
    struct Case {
        zor::Answer answer;
        std::vector<std::string> calls;
    } const cases[] = {{zor::Answer::No, {}}, {zor::Answer::Cancel, {}}, {zor::Answer::Yes, {"connect", "may", "off"}}};
    make();
    showActive();
    TfmMain& w = *fmMain;
    for (const Case& c : cases) {
        power.calls.clear();
        recorded.shown.clear();
        recorded.answers = {c.answer};
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(power.calls, c.calls) << static_cast<int>(c.answer);
        ASSERT_EQ(recorded.shown.size(), 1u);
        EXPECT_EQ(recorded.shown[0].kind, BoxRecord::Kind::Confirm);
        EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Выключить компьютер?"));
    }
    // Through the action as through its key.
    power.calls.clear();
    recorded.answers = {zor::Answer::No};
    w.action("actShutDown")->trigger();
    EXPECT_TRUE(power.calls.empty());
}

TEST_F(AlarmTimerTest, EveryFailedShutdownStepHasItsOwnBox)
{
    TrayApp& w = make();
    power.connectResult = power.mayResult = power.offResult = false;
    recorded.answers = {zor::Answer::Yes};
    w.action("actShutDown")->trigger();
    EXPECT_EQ(power.calls, (std::vector<std::string>{"connect", "may", "off"}));
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Выключить компьютер?"),
                                       QStringLiteral("Ошибка при выполннии OpenProcessToken"),
                                       QStringLiteral("Ошибка при выполннии AdjustTokenPrivileges"),
                                       QStringLiteral("Ошибка при выполннии ExitWindowsEx")}));
}

} // namespace
