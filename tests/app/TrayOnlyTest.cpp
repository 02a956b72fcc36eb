// The program as it spends most of its life: in its icon, with no window
// ever shown. No window but the icon's menu is made, and the alarms, the
// midnight re-read, today's notice, a second start and «Выход» all work
// without a main window.

#include "tests/support/MainWindowFixture.h"

#include "alarms/core/AlarmFile.h"
#include "platform/core/Cp1251.h"
#include "platform/qt/SingleInstance.h"
#include "settings/ui/PrefU.h"
#include "tests/support/SecondCopy.h"
#include "tests/support/fakes/FakeWindowActivation.h"
#include "widgets/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

using namespace zor;
using namespace std::chrono_literals;
using fakes::FakeClock;

namespace {

std::string cp(const char* utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

class TrayOnlyTest : public apptest::MainWindowFixture {
protected:
    // The windows made so far, leaving out the menus (popups, the icon's among
    // them).
    QStringList madeWindows() const
    {
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() != Qt::Popup)
                out << QString::fromLatin1(w->metaObject()->className());
        return out;
    }
    void tickAt(unsigned day, int h, int mi, int s)
    {
        fakeClock.set(FakeClock::at(2026, 12, day, h, mi, s));
        app->Timer1Timer();
    }

    fakes::FakeWindowActivation activation;
    ScopedInstall<WindowActivation> activationGuard{activation};
};

TEST_F(TrayOnlyTest, AlarmsMidnightNoticeAndExitWorkWithNoWindowMade)
{
    store.putText(apptest::AppKey, "Notify", "1");
    store.putText(apptest::DatesKey, "item1", "/d.txt");
    int scans = 0;
    EventScanHooks hooks;
    hooks.scanDates = [&](auto, auto, const std::string&) {
        ++scans;
        return true;
    };
    hooks.printDates = [](events::EventPane& pane) { pane.appendLine(cp("Сегодня  Ёлка"), 0); };
    TrayApp& w = make(hooks);
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_EQ(madeWindows(), QStringList{});
    EXPECT_EQ(fmPref, nullptr);
    EXPECT_EQ(scans, 1);
    ASSERT_EQ(notifierFactory.last->notices.size(), 1u);
    EXPECT_EQ(notifierFactory.last->notices[0].body, QStringLiteral("Ёлка"));

    alarms::SaveAlarms(services.dataDir, {{"10:00:01  0123456", cp("Пора"), "", "", false}});
    tickAt(20, 10, 0, 0);
    tickAt(20, 10, 0, 1);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Пора")});
    EXPECT_EQ(w.clockText(), QStringLiteral("20.12.2026 10:00:01"));

    // Midnight: the re-read, the weekday and the next day's notice.
    tickAt(20, 23, 59, 59);
    tickAt(21, 0, 0, 0);
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(w.weekDay(), QStringLiteral("Понедельник"));
    EXPECT_EQ(notifierFactory.last->notices.size(), 2u);
    EXPECT_EQ(madeWindows(), QStringList{}) << "the box of the alarm is the boxes' own";
    EXPECT_EQ(fmMain, nullptr);

    QSignalSpy ending(&w, &TrayApp::ending);
    for (QAction* a : w.PopupMenu1()->actions())
        if (a == w.action("actExit"))
            a->trigger();
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(fakes::FakeTrayIcon::last->visible);
    EXPECT_EQ(fmMain, nullptr);
}

TEST_F(TrayOnlyTest, ASecondStartMakesAndShowsTheWindow)
{
    TrayApp& w = make();
    const std::unique_ptr<SingleInstance> first = makeSingleInstance();
    ASSERT_TRUE(first->claim());
    w.showOn(*first);
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_FALSE(zor::testing::secondCopyClaims());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowVisible(); }, 3000));
    ASSERT_NE(fmMain, nullptr);
    EXPECT_EQ(madeWindows(), QStringList{QStringLiteral("zor::TfmMain")});
}

// At login the panel may come seconds after the program: without one, the
// window is shown only once five seconds have passed.
// The settings are loaded and in force with no window; the preferences window,
// made at its first showing, shows them and saves into the same record.
TEST_F(TrayOnlyTest, PreferencesAreMadeAtTheirFirstShowingOverTheRunningSettings)
{
    store.putText(apptest::AppKey, "days", "7");
    store.putText(apptest::AppKey, "Notify", "1");
    store.putText(apptest::DatesKey, "item1", "/d.txt");
    EventScanHooks hooks;
    hooks.scanDates = [](auto, auto, const std::string&) { return true; };
    hooks.printDates = [](events::EventPane& pane) { pane.appendLine(cp("Сегодня  Ёлка"), 0); };
    TrayApp& w = make(hooks);
    EXPECT_EQ(fmPref, nullptr);
    EXPECT_EQ(w.LookAheadDays, 7);
    EXPECT_EQ(w.runningSettings().appSettings().days, 7);
    ASSERT_EQ(notifierFactory.last->notices.size(), 1u);

    for (QAction* a : w.PopupMenu1()->actions())
        if (a == w.action("actProp"))
            a->trigger();
    ASSERT_NE(fmPref, nullptr);
    EXPECT_TRUE(fmPref->isVisible());
    EXPECT_EQ(madeWindows(), QStringList{QStringLiteral("zor::TfmPref")});
    EXPECT_EQ(fmPref->findChild<SpinEdit*>(QStringLiteral("SpinEdit1"))->text(), QStringLiteral("7"));
    auto* notify = fmPref->findChild<QCheckBox*>(QStringLiteral("cbxNotify"));
    ASSERT_TRUE(notify->isChecked());

    // Saved in the window, the program runs by it: no notice the next day.
    notify->setChecked(false);
    fmPref->findChild<SpinEdit*>(QStringLiteral("SpinEdit1"))->setText(QStringLiteral("3"));
    fmPref->findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
    EXPECT_TRUE(recorded.shown.empty());
    EXPECT_FALSE(w.runningSettings().appSettings().Notify);
    EXPECT_EQ(w.LookAheadDays, 3);
    tickAt(20, 23, 59, 59);
    tickAt(21, 0, 0, 0);
    EXPECT_EQ(notifierFactory.last->notices.size(), 1u);
    EXPECT_EQ(fmMain, nullptr);
}

TEST_F(TrayOnlyTest, ALateTrayIsWaitedForFiveSeconds)
{
    fakes::FakeTrayIcon::available = false;
    TrayApp& w = make();
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    int looks = 0;
    w.setTrayClock([&] {
        ++looks;
        return now;
    });
    w.startInTray();
    const auto pollsPast = [&](std::chrono::milliseconds since) {
        now = std::chrono::steady_clock::time_point{} + 1h + since;
        const int before = looks;
        return QTest::qWaitFor([&] { return looks > before + 1; }, 3000);
    };
    for (const auto since : {0ms, 1000ms, 4999ms}) {
        ASSERT_TRUE(pollsPast(since)) << since.count();
        EXPECT_EQ(fmMain, nullptr) << since.count();
    }
    ASSERT_TRUE(pollsPast(5000ms));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowVisible(); }, 1000));
    EXPECT_TRUE(w.shownForWantOfTray());
}

} // namespace
