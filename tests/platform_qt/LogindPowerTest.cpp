// LogindPower against a private dbus-daemon started by the test, with a
// stand-in for logind's manager registered on it. The machine's system bus
// is never touched.

#include "platform/qt/LogindPower.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zor {
namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString Login1Path = QStringLiteral("/org/freedesktop/login1");
const QString StandInConnection = QStringLiteral("login1-standin");

// A path as a D-Bus address value: bytes outside the plain set as %XX. The
// temporary folder is named after the application, in Cyrillic.
QByteArray addressValue(const QString& path)
{
    return QFile::encodeName(path).toPercentEncoding("/.*", "~");
}

// Answers CanPowerOff as set and records each PowerOff with its argument.
class Login1StandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    enum class OffReply { Done, Refused, Silent };

    void setCanPowerOff(const QString& answer)
    {
        QMutexLocker lock(&mutex_);
        canPowerOff_ = answer;
    }
    void setOffReply(OffReply reply)
    {
        QMutexLocker lock(&mutex_);
        offReply_ = reply;
    }
    std::vector<bool> powerOffCalls() const
    {
        QMutexLocker lock(&mutex_);
        return powerOffCalls_;
    }

public Q_SLOTS:
    QString CanPowerOff()
    {
        QMutexLocker lock(&mutex_);
        return canPowerOff_;
    }
    void PowerOff(bool interactive)
    {
        QMutexLocker lock(&mutex_);
        powerOffCalls_.push_back(interactive);
        if (offReply_ == OffReply::Refused)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Interactive authentication required."));
        else if (offReply_ == OffReply::Silent)
            setDelayedReply(true); // and never answer
    }

private:
    mutable QMutex mutex_;
    QString canPowerOff_ = QStringLiteral("yes");
    OffReply offReply_ = OffReply::Done;
    std::vector<bool> powerOffCalls_;
};

// The stand-in on its own connection, served by its own thread: the client's
// blocking calls from the test's thread would otherwise wait on themselves.
class Login1Service {
public:
    explicit Login1Service(const QString& address) : standIn_(std::make_unique<Login1StandIn>())
    {
        thread_.start();
        standIn_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            standIn_.get(),
            [this, address] {
                QDBusConnection c = QDBusConnection::connectToBus(address, StandInConnection);
                registered_ = c.isConnected()
                    && c.registerObject(Login1Path, standIn_.get(), QDBusConnection::ExportAllSlots)
                    && c.registerService(Login1);
            },
            Qt::BlockingQueuedConnection);
    }
    ~Login1Service()
    {
        QMetaObject::invokeMethod(
            standIn_.get(), [] { QDBusConnection::disconnectFromBus(StandInConnection); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    Login1Service(const Login1Service&) = delete;
    Login1Service& operator=(const Login1Service&) = delete;

    bool registered() const { return registered_; }
    Login1StandIn& standIn() { return *standIn_; }

private:
    QThread thread_;
    std::unique_ptr<Login1StandIn> standIn_; // goes first, once the thread has stopped
    bool registered_ = false;
};

class LogindPowerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        service.reset();
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    QString socketPath() const { return dir.filePath(QStringLiteral("bus")); }

    // A bus of the test's own, from a config of its own: no system or user
    // services can be started on it. activatableLogin1 lists login1 as a
    // service the bus could start, from a program that does not exist.
    void startBus(bool activatableLogin1 = false)
    {
        ASSERT_TRUE(dir.isValid());
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(exe.isEmpty())
            << "dbus-daemon was not found in PATH; install the Debian package dbus-daemon to run these tests";

        const QString services = dir.filePath(QStringLiteral("services"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("services")));
        if (activatableLogin1) {
            QFile service(services + QStringLiteral("/org.freedesktop.login1.service"));
            ASSERT_TRUE(service.open(QIODevice::WriteOnly));
            service.write("[D-BUS Service]\nName=org.freedesktop.login1\nExec="
                          + QFile::encodeName(dir.filePath(QStringLiteral("no-such-logind"))) + "\n");
        }
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n"
                     "  <type>session</type>\n"
                     "  <listen>unix:path="
                     + addressValue(socketPath()) + "</listen>\n  <servicedir>" + QFile::encodeName(services)
                     + "</servicedir>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n");
        config.close();

        daemon.start(exe, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                           QStringLiteral("--nofork"), QStringLiteral("--nosyslog")});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << daemon.errorString().toStdString();
        QByteArray out;
        while (!out.contains('\n') && daemon.waitForReadyRead(5000))
            out += daemon.readAllStandardOutput();
        address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon printed no address: "
                                        << daemon.readAllStandardError().toStdString();
    }

    void startService()
    {
        service = std::make_unique<Login1Service>(address);
        ASSERT_TRUE(service->registered());
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
    std::unique_ptr<Login1Service> service;
};

TEST_F(LogindPowerTest, AsksCanPowerOffAndPowersOffWithoutInteraction)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    LogindPower power(address);
    EXPECT_TRUE(power.connect());

    struct Case {
        const char* answer;
        bool may;
    } const cases[] = {{"yes", true}, {"challenge", true}, {"no", false}, {"na", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service->standIn().setCanPowerOff(QString::fromLatin1(c.answer));
        EXPECT_EQ(power.mayPowerOff(), c.may);
    }

    EXPECT_TRUE(power.powerOff());
    EXPECT_EQ(service->standIn().powerOffCalls(), std::vector<bool>{false});

    // A step does not need the ones before it.
    LogindPower fresh(address);
    EXPECT_TRUE(fresh.powerOff());
    EXPECT_EQ(service->standIn().powerOffCalls().size(), 2u);
}

TEST_F(LogindPowerTest, WithoutTheServiceEveryStepFails)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    LogindPower power(address);
    EXPECT_FALSE(power.connect());
    EXPECT_FALSE(power.mayPowerOff());
    EXPECT_FALSE(power.powerOff());
}

TEST_F(LogindPowerTest, RefusedPowerOffFails)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    service->standIn().setOffReply(Login1StandIn::OffReply::Refused);
    LogindPower power(address);
    EXPECT_TRUE(power.connect());
    EXPECT_TRUE(power.mayPowerOff());
    EXPECT_FALSE(power.powerOff());
    EXPECT_EQ(service->standIn().powerOffCalls(), std::vector<bool>{false});
}

TEST_F(LogindPowerTest, UnansweredCallFailsAfterTheTimeout)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    service->standIn().setOffReply(Login1StandIn::OffReply::Silent);
    LogindPower power(address, 300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(power.powerOff());
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(LogindPowerTest, StartableServiceCountsAsReachable)
{
    ASSERT_NO_FATAL_FAILURE(startBus(true));
    LogindPower power(address);
    EXPECT_TRUE(power.connect());
    // Starting it fails here, so the question gets no answer.
    EXPECT_FALSE(power.mayPowerOff());
}

TEST_F(LogindPowerTest, UnreachableBusFailsEachStepThenConnectsOnceItIsUp)
{
    ASSERT_TRUE(dir.isValid());
    LogindPower power(QStringLiteral("unix:path=") + QString::fromLatin1(addressValue(socketPath())));
    EXPECT_FALSE(power.connect());
    EXPECT_FALSE(power.mayPowerOff());
    EXPECT_FALSE(power.powerOff());

    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    EXPECT_TRUE(power.connect());
    EXPECT_TRUE(power.mayPowerOff());
}

} // namespace
} // namespace zor

#include "LogindPowerTest.moc"
