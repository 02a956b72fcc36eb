// The start-up on a session bus that takes the connection and never answers
// (with "--auth-only", one that also goes through the authentication): the
// gate asks it before the application exists, as the program's start does,
// then the main window comes up with the system's own tray icon on a private
// virtual X server. Qt's connection to such a bus would wait for good; here
// the icon, the clock and an alarm due in the first seconds are all there,
// and the alarm runs rather than being listed as missed. The bus and the X
// server are started by this binary's main; without Xvfb it skips.

#include "app/TodayReminder.h"
#include "app/TrayApp.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/AlarmRecord.h"
#include "alarms/core/CheckMemory.h"
#include "alarms/ui/MissedU.h"
#include "platform/core/StoreLayout.h"
#include "platform/linux/SessionBusGate.h"
#include "platform/qt/DesktopNotifier.h"
#include "platform/qt/Text.h"
#include "platform/qt/TrayIcon.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/FirstLine.h"
#include "tests/support/MuteBus.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zor {
namespace {

using namespace std::chrono;

// What main saw of the start, before the application existed.
struct Start {
    ClockReading at;       // the start, as the program's begins: before the question
    steady_clock::time_point atSteady;
    milliseconds gateTook; // the question to the bus
    bool silent = false;
    std::string busAddress;
    std::string addressAfterSettle;
    int connectionsAccepted = 0;
};
Start start;

ClockReading shifted(const ClockReading& r, seconds by)
{
    return {r.utc + by, r.local + by};
}

std::string timeOfDay(LocalTime t)
{
    const hh_mm_ss hms{t - floor<days>(t)};
    return QString::asprintf("%02d:%02d:%02d", static_cast<int>(hms.hours().count()),
                             static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()))
        .toStdString();
}

TEST(SilentBusStartTest, TheGateFindsTheBusSilentInTimeAndQtNeverReachesIt)
{
    EXPECT_TRUE(start.silent);
    EXPECT_TRUE(sessionBusSilent());
    EXPECT_LT(start.gateTook.count(), 1500 + 250);
    EXPECT_GE(start.connectionsAccepted, 1) << "the gate never asked the bus";
    // The programs the program opens get the user's own bus back.
    EXPECT_EQ(start.addressAfterSettle, start.busAddress);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_LT(took.elapsed(), 200);
}

TEST(SilentBusStartTest, TheProgramComesUpWithItsIconItsClockAndTheFirstAlarm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path dataDir = toPath(dir.path());
    test::CurrentDir startDir;
    fakes::MemoryStore store;
    fakes::FakeAutostart autostart;
    fakes::FakeAlarmServices alarmServices;
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    const Services services{store, autostart, alarmServices, dataDir / "zoryanka", dataDir, dataDir};

    // The run before this one checked up to ten seconds before this start:
    // whatever falls between then and the first tick is listed as missed, so
    // an alarm three seconds after the start runs only if the window ticks by then.
    store.setText(settings::AppKey, alarms::LastCheckedValue,
                  alarms::lastCheckedText(shifted(start.at, seconds(-10))));
    const LocalTime alarmAt = start.at.local + seconds(3);
    alarms::SaveAlarms(dataDir, {{timeOfDay(alarmAt) + "  0123456", "Pora", "", "", false}});

    QElapsedTimer made;
    made.start();
    TrayApp w(services, {}, ReReadMode::InSteps);
    w.noteSilentSessionBus();
    w.startInTray();
    EXPECT_LT(made.elapsed(), 1000);
    // From the question's answer to the window with its icon, nothing waits on
    // the bus: a call to a bus that never answers would hold Qt for 25 s. The
    // bound leaves room for a machine loaded by the sanitizers.
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start.atSteady - start.gateTook).count(), 8000);

    const auto* icon = w.TrayIcon1()->findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->toolTip().endsWith(QLatin1Char('\n') + SilentSessionBusNote)) << icon->toolTip().toStdString();
    EXPECT_EQ(icon->toolTip().count(SilentSessionBusNote), 1);
    EXPECT_FALSE(w.TrayIcon1()->clickActivates()) << "the StatusNotifier path needs the bus";

    // The clock has ticked. Hidden, the window's clock is not kept: the tick
    // sleeps until the alarm, which shows below that it still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.clockText().isEmpty(); }, 3000));

    // The alarm runs at its second and nothing is listed as missed.
    const auto untilAlarm = duration_cast<milliseconds>(alarmAt - zor::clock().read().local) + milliseconds(2500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded.texts().contains(QStringLiteral("Pora")); },
                                static_cast<int>(std::max<milliseconds::rep>(untilAlarm.count(), 0))));
    EXPECT_TRUE(!fmMissed || !fmMissed->isVisible());

    // Today's notice does not wait on the bus: the notifier gives up at once
    // and the icon's own message stands in.
    DesktopNotifier* notifier = createDesktopNotifier(&w);
    bool answered = false;
    bool shown = true;
    QObject::connect(notifier, &DesktopNotifier::answered, [&](bool s) {
        answered = true;
        shown = s;
    });
    QElapsedTimer asked;
    asked.start();
    notifier->notify(DesktopNotice{QStringLiteral("Зорянка"), {}, QStringLiteral("Сегодня"), QStringLiteral("x"), {}, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 2000));
    EXPECT_FALSE(shown);
    EXPECT_LT(asked.elapsed(), 500) << "the notifier waited on the silent bus";
}

} // namespace
} // namespace zor

int main(int argc, char** argv)
{
    using namespace zor;
    using zor::testing::firstLine;
    ::testing::InitGoogleTest(&argc, argv);
    const bool authOnly = argc > 1 && std::strcmp(argv[1], "--auth-only") == 0;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::puts("SKIPPED: needs Xvfb (Debian package xvfb)");
        return 77;
    }
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", runtime.path().toLocal8Bit());
    test::MuteBus bus(QDir(runtime.path()).filePath(QStringLiteral("bus")).toStdString(),
                      authOnly ? test::MuteBus::Mode::AuthOnly : test::MuteBus::Mode::Mute);
    if (!bus.listening()) {
        std::puts("the silent bus could not listen");
        return 1;
    }
    QProcess x;
    // -displayfd 1: the server prints its display number on its standard output.
    const QString display = firstLine(x, xvfb,
                                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("1024x768x24")});
    if (display.isEmpty()) {
        std::puts("Xvfb printed no display");
        return 1;
    }
    start.busAddress = bus.address();
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(start.busAddress));
    qputenv("DISPLAY", (QStringLiteral(":") + display).toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"); // the bridge would go to the bus at the first window
    qputenv("XDG_CURRENT_DESKTOP", "");
    int result = 0;
    {
        start.at = zor::clock().read();
        start.atSteady = steady_clock::now();
        SessionBusGate gate;
        start.gateTook = duration_cast<milliseconds>(steady_clock::now() - start.atSteady);
        start.silent = gate.silent();
        start.connectionsAccepted = bus.accepted();
        QApplication app(argc, argv);
        gate.settle();
        start.addressAfterSettle = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
        QApplication::setApplicationName(QStringLiteral("Зорянка"));
        result = RUN_ALL_TESTS();
    }
    x.kill();
    x.waitForFinished(5000);
    return result;
}
