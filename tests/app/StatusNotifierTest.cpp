// The real tray icon on a StatusNotifier panel: a private session bus with a
// stand-in for the panel's watcher, and a private virtual X server, since Qt
// offers its StatusNotifier icon only on a desktop platform (the offscreen
// platform has no tray at all). The bus and the X server are started by this
// binary's main before the application; without Xvfb or dbus-daemon it skips.

#include "tests/support/FirstLine.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrivateSessionBus.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace zor {
namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherConnection = QStringLiteral("watcher-standin");
QString busAddress;

// What a panel's watcher answers: a host is there, and the items that
// register are noted.
class WatcherStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        QMutexLocker lock(&mutex_);
        return items_;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&mutex_);
        items_ << service;
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex mutex_;
    QStringList items_;
};

// The stand-in on a connection of its own, served by its own thread: Qt asks
// the watcher with blocking calls from the test's thread.
class WatcherOnBus {
public:
    WatcherOnBus() : standIn_(std::make_unique<WatcherStandIn>())
    {
        thread_.start();
        standIn_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            standIn_.get(),
            [this] {
                QDBusConnection c = QDBusConnection::connectToBus(busAddress, WatcherConnection);
                registered_ = c.isConnected()
                    && c.registerObject(WatcherPath, standIn_.get(),
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
                    && c.registerService(WatcherService);
            },
            Qt::BlockingQueuedConnection);
    }
    ~WatcherOnBus()
    {
        QMetaObject::invokeMethod(
            standIn_.get(), [] { QDBusConnection::disconnectFromBus(WatcherConnection); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    WatcherOnBus(const WatcherOnBus&) = delete;
    WatcherOnBus& operator=(const WatcherOnBus&) = delete;

    bool registered() const { return registered_; }
    WatcherStandIn& standIn() { return *standIn_; }

private:
    QThread thread_;
    std::unique_ptr<WatcherStandIn> standIn_;
    bool registered_ = false;
};

// The main window with the system's tray icon in place of the fake.
class StatusNotifierTest : public apptest::MainWindowFixture {
protected:
    StatusNotifierTest() : fake_(slotOf<TrayIconFactory>().install(nullptr)) {}
    ~StatusNotifierTest() override
    {
        app.reset();
        slotOf<TrayIconFactory>().install(fake_);
    }
    TrayIconFactory* fake_;
};

TEST_F(StatusNotifierTest, TheItemRegistersAndItsActivationTogglesTheWindowAndItsMenuIsExported)
{
    // The watcher comes first: Qt looks for it once, when the first icon is made.
    WatcherOnBus watcher;
    ASSERT_TRUE(watcher.registered());
    TrayApp& w = make();
    ASSERT_TRUE(w.hasTray());
    EXPECT_TRUE(w.TrayIcon1()->clickActivates());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.standIn().items().isEmpty(); }, 5000));
    const QString item = watcher.standIn().items().first();

    QDBusConnection panel = QDBusConnection::connectToBus(busAddress, QStringLiteral("panel"));
    ASSERT_TRUE(panel.isConnected());
    const auto activate = [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QStringLiteral("Activate"));
        call << 10 << 10;
        panel.asyncCall(call);
    };
    activate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.windowVisible(); }, 5000));
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Спрятать"));
    activate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.windowVisible(); }, 5000));
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Показать"));

    // The item names its menu, and the menu is there under the menu interface.
    QDBusMessage get = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    QDBusPendingCall pendingMenu = panel.asyncCall(get);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pendingMenu.isFinished(); }, 5000));
    const QDBusReply<QDBusVariant> menuReply = pendingMenu.reply();
    ASSERT_TRUE(menuReply.isValid()) << menuReply.error().message().toStdString();
    const QString menuPath = menuReply.value().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());

    QDBusMessage introspect = QDBusMessage::createMethodCall(item, menuPath,
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    QDBusPendingCall pendingXml = panel.asyncCall(introspect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pendingXml.isFinished(); }, 5000));
    const QDBusReply<QString> xml = pendingXml.reply();
    ASSERT_TRUE(xml.isValid()) << xml.error().message().toStdString();
    EXPECT_TRUE(xml.value().contains(QStringLiteral("com.canonical.dbusmenu"))) << xml.value().toStdString();

    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
}

// A helper process of the run, killed at the end.
struct Helper {
    QProcess process;
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace
} // namespace zor

int main(int argc, char** argv)
{
    using namespace zor;
    using zor::testing::firstLine;
    ::testing::InitGoogleTest(&argc, argv);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (xvfb.isEmpty() || daemon.isEmpty()) {
        std::puts("SKIPPED: needs Xvfb (Debian package xvfb) and dbus-daemon (package dbus-daemon)");
        return 77;
    }
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", runtime.path().toLocal8Bit());

    test::PrivateSessionBus bus;
    bus.start(); // a failure is reported, and leaves the address empty
    busAddress = bus.address();
    if (busAddress.isEmpty())
        return 1;
    Helper x;
    // -displayfd 1: the server prints its display number on its standard output.
    const QString display = firstLine(x.process, xvfb,
                                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("1024x768x24")});
    if (display.isEmpty()) {
        std::puts("Xvfb printed no display");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    qputenv("DISPLAY", (QStringLiteral(":") + display).toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_CURRENT_DESKTOP", "");
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Зорянка"));
        result = RUN_ALL_TESTS();
    }
    return result;
}

#include "StatusNotifierTest.moc"
