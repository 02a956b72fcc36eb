// LogindPower against a private dbus-daemon started by the test, with a
// stand-in for logind's manager registered on it. The machine's system bus
// is never touched.

#include "platform/linux/LogindPower.h"

#include "alarms/core/Shutdown.h"
#include "platform/qt/Ticker.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnv.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor {
namespace {

using zor::testing::ScopedEnv;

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
    int canPowerOffCalls() const
    {
        QMutexLocker lock(&mutex_);
        return canPowerOffCalls_;
    }

public Q_SLOTS:
    QString CanPowerOff()
    {
        QMutexLocker lock(&mutex_);
        ++canPowerOffCalls_;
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
    int canPowerOffCalls_ = 0;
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
    void TearDown() override { service.reset(); }

    QString socketPath() const { return dir.filePath(QStringLiteral("bus")); }
    // The bus's second socket, in the abstract namespace, named after the
    // test's folder so that tests running at once do not meet; as an address value.
    QByteArray abstractValue() const { return "zor-test-bus-" + addressValue(QFileInfo(dir.path()).fileName()); }

    // The bus listens on socketPath() and on the abstract socket.
    // activatableLogin1 lists login1 as a service the bus could start, from a
    // program that does not exist.
    void startBus(bool activatableLogin1 = false)
    {
        ASSERT_TRUE(dir.isValid());
        const QString services = dir.filePath(QStringLiteral("services"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("services")));
        if (activatableLogin1) {
            QFile serviceFile(services + QStringLiteral("/org.freedesktop.login1.service"));
            ASSERT_TRUE(serviceFile.open(QIODevice::WriteOnly));
            serviceFile.write("[D-BUS Service]\nName=org.freedesktop.login1\nExec="
                          + QFile::encodeName(dir.filePath(QStringLiteral("no-such-logind"))) + "\n");
        }
        ASSERT_NO_FATAL_FAILURE(
            bus.start({"unix:path=" + addressValue(socketPath()), "unix:abstract=" + abstractValue()}, services));
    }

    void startService()
    {
        service = std::make_unique<Login1Service>(bus.address());
        ASSERT_TRUE(service->registered());
    }

    QTemporaryDir dir;
    test::PrivateSessionBus bus;
    std::unique_ptr<Login1Service> service;
};

TEST_F(LogindPowerTest, AsksCanPowerOffAndPowersOffWithoutInteraction)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    LogindPower power(bus.address());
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
    LogindPower fresh(bus.address());
    EXPECT_TRUE(fresh.powerOff());
    EXPECT_EQ(service->standIn().powerOffCalls().size(), 2u);
}

TEST_F(LogindPowerTest, WithoutTheServiceEveryStepFails)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    LogindPower power(bus.address());
    EXPECT_FALSE(power.connect());
    EXPECT_FALSE(power.mayPowerOff());
    EXPECT_FALSE(power.powerOff());
}

TEST_F(LogindPowerTest, RefusedPowerOffFails)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    service->standIn().setOffReply(Login1StandIn::OffReply::Refused);
    LogindPower power(bus.address());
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
    LogindPower power(bus.address(), 300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(power.powerOff());
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(LogindPowerTest, StartableServiceCountsAsReachable)
{
    ASSERT_NO_FATAL_FAILURE(startBus(true));
    LogindPower power(bus.address());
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

// What one shutdown reported, and when, counted from its start.
struct ShutdownRun {
    std::vector<std::string> reports;
    std::vector<qint64> reportedAtMs;
    qint64 tookMs = 0;
};

ShutdownRun runTimedShutdown(PowerControl& power)
{
    ShutdownRun run;
    QElapsedTimer clock;
    clock.start();
    alarms::runShutdown(power, [&](const std::string& message) {
        run.reports.push_back(message);
        run.reportedAtMs.push_back(clock.elapsed());
    });
    run.tookMs = clock.elapsed();
    return run;
}

const std::vector<std::string> AllThreeFailed = {alarms::OpenTokenFailed, alarms::AdjustPrivilegesFailed,
                                                 alarms::ExitWindowsFailed};

// Now on the monotonic clock, in milliseconds.
qint64 monotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

// A bus socket that takes every connection and never says a word, as a
// dbus-daemon that hangs or is stopped with SIGSTOP does. It notes when the
// other side closes each connection.
class SilentBus {
public:
    explicit SilentBus(const QString& path)
    {
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                s->setParent(&server_);
                ++accepted_;
                QObject::connect(s, &QLocalSocket::disconnected, [this] { closedAtMs_.push_back(monotonicMs()); });
            }
        });
        listening_ = server_.listen(path);
    }
    bool listening() const { return listening_; }
    int accepted() const { return accepted_; }
    // When the connections were closed by the other side, on monotonicMs().
    const std::vector<qint64>& closedAtMs() const { return closedAtMs_; }
    void close() { server_.close(); }

private:
    QLocalServer server_;
    bool listening_ = false;
    int accepted_ = 0;
    std::vector<qint64> closedAtMs_;
};

QString unixAddress(const QString& path)
{
    return QStringLiteral("unix:path=") + QString::fromLatin1(addressValue(path));
}

TEST_F(LogindPowerTest, SilentBusFailsEveryStepWithinOneDeadlineWhileTheTickGoesOn)
{
    ASSERT_TRUE(dir.isValid());
    SilentBus silent(socketPath());
    ASSERT_TRUE(silent.listening());
    LogindPower power(unixAddress(socketPath())); // the program's own deadline, 3 s

    // A fast ticker, to see every stall of the thread it runs on.
    Ticker ticker(nullptr, 50);
    QElapsedTimer sinceStart;
    std::vector<qint64> tickAtMs;
    QObject::connect(&ticker, &Ticker::tick, [&] { tickAtMs.push_back(sinceStart.elapsed()); });
    sinceStart.start();
    ticker.start();
    const qint64 startedAtMs = monotonicMs();
    const ShutdownRun run = runTimedShutdown(power);
    ticker.stop();

    EXPECT_GE(silent.accepted(), 1) << "the bus never saw the connection";
    EXPECT_EQ(run.reports, AllThreeFailed);
    // The first step takes the whole deadline; the later ones find none left.
    ASSERT_EQ(run.reportedAtMs.size(), 3u);
    EXPECT_GE(run.reportedAtMs[0], 2900);
    EXPECT_LT(run.tookMs, 3600);
    EXPECT_LT(run.reportedAtMs[2] - run.reportedAtMs[0], 100);
    // The step's thread gave up at the deadline by itself, closing its
    // connection, rather than being left behind when the wait ran out.
    EXPECT_LT(run.reportedAtMs[0], 3000 + 250);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return silent.closedAtMs().size() >= static_cast<std::size_t>(silent.accepted()); }, 2000))
        << silent.closedAtMs().size() << " of " << silent.accepted() << " connections closed";
    for (const qint64 closedAt : silent.closedAtMs())
        EXPECT_LT(closedAt - startedAtMs, 3000 + 250);

    ASSERT_GE(tickAtMs.size(), 2u);
    qint64 worstGap = tickAtMs.front();
    for (std::size_t i = 1; i < tickAtMs.size(); ++i)
        worstGap = std::max(worstGap, tickAtMs[i] - tickAtMs[i - 1]);
    std::cout << "ticks while waiting: " << tickAtMs.size() << ", largest gap between ticks: " << worstGap
              << " ms (ticker interval 50 ms)\n";
    RecordProperty("worstTickGapMs", static_cast<int>(worstGap));
    EXPECT_GE(tickAtMs.size(), 45u);
    EXPECT_LT(worstGap, 250);
}

TEST_F(LogindPowerTest, ShutdownAskedForDuringTheWaitDoesNotStartAndTheNextOneDoesNotWaitBehind)
{
    ASSERT_TRUE(dir.isValid());
    auto silent = std::make_unique<SilentBus>(socketPath());
    ASSERT_TRUE(silent->listening());
    LogindPower power(unixAddress(socketPath()), 600);

    // An alarm with its shutdown flag firing in a tick inside the wait.
    Ticker ticker(nullptr, 20);
    int nestedTicks = 0;
    bool waitingSeen = false;
    std::vector<std::string> nestedReports;
    QObject::connect(&ticker, &Ticker::tick, [&] {
        ++nestedTicks;
        waitingSeen = waitingSeen || power.waiting();
        alarms::runShutdown(power, [&](const std::string& m) { nestedReports.push_back(m); });
    });
    ticker.start();
    const ShutdownRun stalled = runTimedShutdown(power);
    ticker.stop();
    EXPECT_EQ(stalled.reports, AllThreeFailed);
    EXPECT_GE(nestedTicks, 10);
    EXPECT_TRUE(waitingSeen);
    EXPECT_TRUE(nestedReports.empty()) << nestedReports.size() << " reports of a second shutdown";
    EXPECT_FALSE(power.waiting());

    // The bus comes back on the same socket: the next shutdown has a whole
    // deadline of its own again and nothing left over from the stalled one.
    silent->close();
    silent.reset();
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    const ShutdownRun next = runTimedShutdown(power);
    EXPECT_TRUE(next.reports.empty()) << next.reports.front();
    EXPECT_EQ(service->standIn().powerOffCalls(), std::vector<bool>{false});
    EXPECT_LT(next.tookMs, 600);
}

TEST_F(LogindPowerTest, BusThatHangsAfterAnsweringCostsOneDeadlineForTheWholeShutdown)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    LogindPower power(bus.address(), 600);
    EXPECT_TRUE(runTimedShutdown(power).reports.empty());

    // The daemon stops answering, the socket stays.
    ASSERT_EQ(::kill(static_cast<pid_t>(bus.processId()), SIGSTOP), 0);
    const ShutdownRun hung = runTimedShutdown(power);
    ::kill(static_cast<pid_t>(bus.processId()), SIGCONT);
    EXPECT_EQ(hung.reports, AllThreeFailed);
    ASSERT_EQ(hung.reportedAtMs.size(), 3u);
    EXPECT_GE(hung.reportedAtMs[0], 550);
    // Ended by the step's own deadline, not by the wait giving up on it.
    EXPECT_LT(hung.reportedAtMs[0], 600 + 250);
    EXPECT_LT(hung.tookMs, 600 + 500);
}

TEST_F(LogindPowerTest, OnlyTheUnixEntriesOfAnAddressAreTriedInTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    // A TCP port that takes connections and never answers: were it tried,
    // the step would wait out its whole deadline there.
    QTcpServer silentTcp;
    ASSERT_TRUE(silentTcp.listen(QHostAddress::LocalHost));
    const QString tcp = QStringLiteral("tcp:host=127.0.0.1,port=%1").arg(silentTcp.serverPort());
    const QString byPath = unixAddress(socketPath());
    const QString missing = unixAddress(dir.filePath(QStringLiteral("missing")));

    struct Case {
        const char* what;
        QString address;
        bool reaches;
    } const cases[] = {
        {"the socket's path, %-escaped", byPath, true},
        {"the abstract name", QStringLiteral("unix:abstract=") + QString::fromLatin1(abstractValue()), true},
        {"a missing socket, then the bus", missing + u';' + byPath, true},
        {"TCP, then the bus", tcp + u';' + byPath, true},
        {"only TCP", tcp, false},
        {"an address to listen on, not to connect to", QStringLiteral("unix:tmpdir=/tmp"), false},
        {"a cut escape", QStringLiteral("unix:path=/bad%2"), false},
        {"a bad escape", QStringLiteral("unix:path=/bad%zz"), false},
        {"an empty path", QStringLiteral("unix:path="), false},
        {"another bus's guid", byPath + QStringLiteral(",guid=0123456789abcdef0123456789abcdef"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogindPower power(c.address, 1000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(power.connect(), c.reaches);
        EXPECT_LT(clock.elapsed(), 500);
    }
}

TEST_F(LogindPowerTest, SystemBusIsTheOneTheEnvironmentNames)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    ASSERT_NO_FATAL_FAILURE(startService());
    // Only harmless questions: were the variable not read, they would go to
    // the machine's own bus.
    {
        const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        LogindPower power;
        EXPECT_TRUE(power.connect());
        EXPECT_TRUE(power.mayPowerOff());
        EXPECT_EQ(service->standIn().canPowerOffCalls(), 1);
    }
    {
        const ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", unixAddress(dir.filePath(QStringLiteral("missing"))).toUtf8());
        LogindPower power;
        EXPECT_FALSE(power.connect());
        EXPECT_FALSE(power.mayPowerOff());
        EXPECT_EQ(service->standIn().canPowerOffCalls(), 1);
    }
}

TEST_F(LogindPowerTest, StoppedBusFailsAtOnce)
{
    ASSERT_TRUE(dir.isValid());
    // A socket file left behind by a bus that has gone: bound, nobody listens.
    const QString stale = dir.filePath(QStringLiteral("stale"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un staleAddress{};
    staleAddress.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(stale);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof staleAddress.sun_path);
    std::copy(path.begin(), path.end(), staleAddress.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&staleAddress), sizeof staleAddress), 0);

    struct Case {
        const char* what;
        QString address;
    } const cases[] = {
        {"no socket", unixAddress(socketPath())},
        {"nobody listening", unixAddress(stale)},
        {"no unix entry in the address", QStringLiteral("tcp:host=localhost,port=1")},
        {"empty address", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogindPower power(c.address);
        const ShutdownRun run = runTimedShutdown(power);
        EXPECT_EQ(run.reports, AllThreeFailed);
        EXPECT_LT(run.tookMs, 200);
    }
    ::close(fd);
}

} // namespace
} // namespace zor

#include "LogindPowerTest.moc"
