#include "platform/linux/SocketSingleInstance.h"

#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <linux/sockios.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zor {
namespace {

using zor::testing::ScopedEnv;

// A uid that is not the one the tests run as.
uid_t anotherUser()
{
    return ::getuid() == 65534 ? 65533 : 65534;
}

sockaddr_un addressOf(const QString& name)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, QFile::encodeName(name).constData(), sizeof addr.sun_path - 1);
    return addr;
}

// A connection to the socket name, or -1.
int connectTo(const QString& name, bool nonBlocking = false)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    const sockaddr_un addr = addressOf(name);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A socket listening at name, as a copy of another user or a crashed copy
// would leave it; -1 when it cannot be made.
int listenAt(const QString& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = addressOf(name);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when someone has connected to the listening socket fd.
bool hasCaller(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// True once the running copy has closed the connection fd, within ms, the
// event loop running meanwhile.
bool closedByTheCopy(int fd, int ms)
{
    return QTest::qWaitFor(
        [fd] {
            char c;
            const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
            return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
        },
        ms);
}

// Whether the copy has read all that was sent on fd, waiting up to ms.
bool readByTheCopy(int fd, int ms)
{
    return QTest::qWaitFor(
        [fd] {
            int unread = 0;
            return ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0;
        },
        ms);
}

// The connections the copy watches, its listener among them.
int watched(const SocketSingleInstance& copy)
{
    int n = 0;
    for (const auto* notifier : copy.findChildren<QSocketNotifier*>())
        n += notifier->isEnabled() ? 1 : 0;
    return n;
}

// The descriptors this process has open.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString name() const { return dir.filePath(QStringLiteral("z.sock")); }

    // One connection to the copy at name() that sends the pieces one by one,
    // each once the copy has read the one before, then ends; it returns once
    // the copy has closed the connection, so all it heard has been told.
    void sendInPieces(const std::vector<std::string>& pieces) const
    {
        const int fd = connectTo(name());
        ASSERT_GE(fd, 0);
        for (const std::string& piece : pieces) {
            // The copy may have closed the connection already.
            const bool sent = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) >= 0 && readByTheCopy(fd, 5000);
            if (!sent)
                ::close(fd);
            ASSERT_TRUE(sent);
        }
        ::shutdown(fd, SHUT_WR);
        const bool closed = closedByTheCopy(fd, 5000);
        ::close(fd);
        ASSERT_TRUE(closed);
    }
};

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToShowAndGivesWay)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance first(name());
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);

    SocketSingleInstance second(name());
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(shows.wait(3000));
    EXPECT_FALSE(SocketSingleInstance(name()).claim());
    EXPECT_TRUE(shows.count() == 2 || shows.wait(3000));
    EXPECT_EQ(shows.count(), 2);
}

// Two copies let go at the same moment, as an autostart entry and a click at
// login start them: each time exactly one runs, and the other has asked it to
// show its window.
TEST_F(SingleInstanceTest, OfTwoCopiesStartedTogetherExactlyOneRuns)
{
    ASSERT_TRUE(dir.isValid());
    const QStringList arguments{name(), QStringLiteral("3000")};
    for (int round = 1; round <= 50; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        QProcess copies[2];
        for (QProcess& copy : copies) {
            copy.start(QStringLiteral(ZOR_SINGLE_INSTANCE_COPY), arguments);
            ASSERT_TRUE(copy.waitForStarted(5000));
        }
        for (QProcess& copy : copies)
            copy.write("g", 1);
        for (QProcess& copy : copies)
            ASSERT_TRUE(copy.waitForBytesWritten(5000));
        std::vector<std::string> said;
        for (QProcess& copy : copies) {
            ASSERT_TRUE(copy.waitForFinished(10000));
            EXPECT_EQ(copy.exitCode(), 0);
            said.push_back(copy.readAllStandardOutput().simplified().toStdString());
        }
        std::sort(said.begin(), said.end());
        ASSERT_EQ(said, (std::vector<std::string>{"claimed shown", "gave way"}));
    }
}

// A copy that holds the lock and does not answer runs all the same: the next
// one gives way rather than fire every alarm twice, and without hanging.
TEST_F(SingleInstanceTest, ASilentHolderOfTheLockKeepsItsPlaceAndTheStartDoesNotHang)
{
    ASSERT_TRUE(dir.isValid());
    const int holder =
        ::open(QFile::encodeName(name() + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(SocketSingleInstance(name()).claim());
    EXPECT_LT(clock.elapsed(), 1500);
    ::close(holder);
    EXPECT_TRUE(SocketSingleInstance(name()).claim());
}

TEST_F(SingleInstanceTest, ClaimsOverAStaleSocketAndAnswersAfterwards)
{
    ASSERT_TRUE(dir.isValid());
    // What a crashed copy leaves: a socket file nobody listens on.
    const int fd = listenAt(name());
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name()));

    SocketSingleInstance first(name());
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    EXPECT_FALSE(SocketSingleInstance(name()).claim());
    EXPECT_TRUE(shows.wait(3000));
}

// A socket at the copy's name that another user's process made, listening: it
// is not asked to show, and it does not keep this copy from starting.
TEST_F(SingleInstanceTest, ASocketOfAnotherUserIsNotAskedAndDoesNotStopTheStart)
{
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        bool needsRoot;
        uid_t copyOf;
    } const cases[] = {
        // The socket is the test's; the copy is another user's.
        {"a copy of another user", false, anotherUser()},
        // The copy is the test's; the socket file is given away.
        {"a socket file given to another user", true, ::getuid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;
        const int foreign = listenAt(name());
        ASSERT_GE(foreign, 0);
        if (c.needsRoot) {
            ASSERT_EQ(::chown(QFile::encodeName(name()).constData(), anotherUser(), anotherUser()), 0);
        }
        {
            SocketSingleInstance copy(name(), c.copyOf);
            EXPECT_TRUE(copy.claim());
            EXPECT_FALSE(hasCaller(foreign)) << "the other user's socket was spoken to";
            // The copy listens at its name now.
            const int caller = connectTo(name());
            EXPECT_GE(caller, 0);
            ::close(caller);
        }
        ::close(foreign);
    }
}

// A listener of another user behind a socket file that looks like the user's
// own: the connection tells whose it is, and it hears nothing.
TEST_F(SingleInstanceTest, AListenerOfAnotherUserHearsNothing)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can run a listener as another user";
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0733), 0);
    const QByteArray path = QFile::encodeName(name());
    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only plain calls here: the parent runs threads.
        const uid_t other = anotherUser();
        if (::setgid(other) != 0 || ::setuid(other) != 0)
            ::_exit(3);
        const int fd = listenAt(name());
        if (fd < 0)
            ::_exit(4);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(5);
        long bytes = -1; // nobody connected
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 3000) > 0) {
            const int caller = ::accept(fd, nullptr, nullptr);
            bytes = 0;
            char chunk[64];
            pollfd q{caller, POLLIN, 0};
            while (::poll(&q, 1, 3000) > 0) {
                const ssize_t n = ::read(caller, chunk, sizeof chunk);
                if (n <= 0)
                    break;
                bytes += n;
            }
        }
        ::_exit(::write(heard[1], &bytes, sizeof bytes) == sizeof bytes ? 0 : 6);
    }
    ::close(ready[1]);
    ::close(heard[1]);
    char r = 0;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    ASSERT_EQ(::chown(path.constData(), ::getuid(), ::getgid()), 0);

    SocketSingleInstance copy(name());
    EXPECT_TRUE(copy.claim());
    long bytes = -2;
    EXPECT_EQ(::read(heard[0], &bytes, sizeof bytes), ssize_t(sizeof bytes));
    EXPECT_LE(bytes, 0) << "the other user's listener was asked to show";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(ready[0]);
    ::close(heard[0]);

    QSignalSpy shows(&copy, &SingleInstance::showRequested);
    EXPECT_FALSE(SocketSingleInstance(name()).claim());
    EXPECT_TRUE(shows.wait(3000));
}

TEST_F(SingleInstanceTest, CallersOfAnotherUserAreNotHeard)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance copy(name(), anotherUser());
    ASSERT_TRUE(copy.claim());
    QSignalSpy shows(&copy, &SingleInstance::showRequested);
    const int caller = connectTo(name());
    ASSERT_GE(caller, 0);
    ASSERT_EQ(::write(caller, "show\n", 5), 5);
    // Closed unheard: what it said can no longer come.
    EXPECT_TRUE(closedByTheCopy(caller, 3000));
    ::close(caller);
    EXPECT_EQ(shows.count(), 0);
}

// What another copy may send: the word in one piece or two, without its
// newline when it ended in a hurry, or something else, which is ignored; a
// line longer than any copy sends ends the connection.
TEST_F(SingleInstanceTest, OnlyTheWordShowAsksForTheWindow)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance first(name());
    ASSERT_TRUE(first.claim());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(name()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "other users may talk to the running copy";
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    const std::string longest(SocketSingleInstance::MaxLine, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        int shows;
    } const cases[] = {
        {"the word", {"show\n"}, 1},
        {"the word in two pieces", {"sh", "ow\n"}, 1},
        {"the word without its newline", {"show"}, 1},
        {"the word twice", {"show\nshow\n"}, 2},
        {"another word", {"hello\n"}, 0},
        {"the longest line, then the word", {longest + "\nshow\n"}, 1},
        {"the longest line in pieces, then the word", {longest.substr(0, 40), longest.substr(40) + "\nshow\n"}, 1},
        {"a line too long, then the word", {longest + "x\nshow\n"}, 0},
        {"a line too long in pieces, then the word", {longest, "x\nshow\n"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shows.clear();
        ASSERT_NO_FATAL_FAILURE(sendInPieces(c.pieces));
        EXPECT_EQ(shows.count(), c.shows);
    }
    EXPECT_EQ(watched(first), 1) << "connections left watched";
}

// What a caller may say before its «show»: a token that may be passed on
// comes with that one showing alone; a token line that is malformed sends the
// show without one; one longer than any word ends the connection, as every
// line too long does.
TEST_F(SingleInstanceTest, AShowCarriesTheTokenItsCallerGaveBeforeIt)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance first(name());
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    const std::string longest(SingleInstance::MaxActivationToken, 't');
    static_assert(sizeof "token " - 1 + SingleInstance::MaxActivationToken == SocketSingleInstance::MaxLine);
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<QByteArray> tokens; // one for each show
    } const cases[] = {
        {"a token, then the show", {"token 4f1e0c2a\nshow\n"}, {"4f1e0c2a"}},
        {"the token and the show in pieces", {"tok", "en 4f1e", "0c2a\nsh", "ow"}, {"4f1e0c2a"}},
        {"the longest token", {"token " + longest + "\nshow\n"}, {QByteArray::fromStdString(longest)}},
        {"the token serves one show", {"token abc\nshow\nshow\n"}, {"abc", ""}},
        {"a token after the show", {"show\ntoken abc\n"}, {""}},
        {"a token and no show", {"token abc\n"}, {}},
        {"the later of two tokens", {"token abc\ntoken def\nshow\n"}, {"def"}},
        {"a token with a control character", {"token ab\001c\nshow\n"}, {""}},
        {"a token with a blank", {"token ab c\nshow\n"}, {""}},
        {"a token that is not ASCII", {"token \xd1\x82\xd0\xbe\nshow\n"}, {""}},
        {"an empty token", {"token \nshow\n"}, {""}},
        {"a malformed token clears a good one", {"token abc\ntoken a\x7f\nshow\n"}, {""}},
        {"a token too long", {"token " + longest + "t\nshow\n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shows.clear();
        ASSERT_NO_FATAL_FAILURE(sendInPieces(c.pieces));
        std::vector<QByteArray> got;
        for (const QList<QVariant>& show : shows)
            got.push_back(show.at(0).toByteArray());
        EXPECT_EQ(got, c.tokens);
    }
    EXPECT_EQ(watched(first), 1) << "connections left watched";
}

// The second copy says its token before the word, so that a running copy
// that knows only «show» still shows; one it may not pass on it keeps back.
TEST_F(SingleInstanceTest, TheSecondCopySaysItsTokenBeforeTheWord)
{
    ASSERT_TRUE(dir.isValid());
    const int fake = listenAt(name());
    ASSERT_GE(fake, 0);
    const QByteArray longest(SingleInstance::MaxActivationToken, 't');
    struct Case {
        const char* what;
        QByteArray token;
        std::string said;
    } const cases[] = {
        {"a token", "4f1e0c2a", "token 4f1e0c2a\nshow\n"},
        {"the longest token", longest, "token " + longest.toStdString() + "\nshow\n"},
        {"no token", "", "show\n"},
        {"a token too long", longest + 't', "show\n"},
        {"a token with a newline", "abc\nhello", "show\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SocketSingleInstance second(name());
        second.setActivationToken(c.token);
        std::string heard;
        std::thread listener([&] {
            pollfd p{fake, POLLIN, 0};
            const int caller = ::poll(&p, 1, 3000) > 0 ? ::accept(fake, nullptr, nullptr) : -1;
            char chunk[256];
            ssize_t n;
            while (caller >= 0 && (n = ::read(caller, chunk, sizeof chunk)) > 0)
                heard.append(chunk, std::size_t(n));
            ::close(caller);
        });
        EXPECT_FALSE(second.claim());
        listener.join();
        EXPECT_EQ(heard, c.said);
    }
    ::close(fake);
}

// A caller that floods the copy with bytes without a newline is cut off at
// once, and the next caller is heard.
TEST_F(SingleInstanceTest, AFloodWithoutNewlineIsCutOffAndTheNextCallerHeard)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance copy(name());
    ASSERT_TRUE(copy.claim());
    QSignalSpy shows(&copy, &SingleInstance::showRequested);

    const int flood = connectTo(name(), true);
    ASSERT_GE(flood, 0);
    const std::string block(64 * 1024, 'x');
    const std::size_t total = 1024 * 1024;
    std::size_t sent = 0;
    bool cutOff = false;
    QElapsedTimer clock;
    clock.start();
    const bool ended = QTest::qWaitFor(
        [&] {
            while (sent < total) {
                const ssize_t n = ::send(flood, block.data(), std::min(block.size(), total - sent), MSG_NOSIGNAL);
                if (n > 0) {
                    sent += std::size_t(n);
                    continue;
                }
                cutOff = n < 0 && (errno == EPIPE || errno == ECONNRESET);
                return cutOff || (n < 0 && errno != EAGAIN && errno != EINTR);
            }
            return true;
        },
        5000);
    const qint64 took = clock.elapsed();
    ::close(flood);
    EXPECT_TRUE(ended);
    // Cut off for the line, not for having stayed too long.
    EXPECT_LT(took, SocketSingleInstance::ConnectionLifeMs / 2);
    EXPECT_TRUE(cutOff) << "the copy took in " << sent << " bytes of one line";
    EXPECT_LT(sent, total);
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(watched(copy), 1) << "the flood's connection is still watched";

    const int next = connectTo(name());
    ASSERT_GE(next, 0);
    ASSERT_EQ(::write(next, "show\n", 5), 5);
    ::close(next);
    EXPECT_TRUE(shows.wait(3000));
}

// A caller that says nothing, or part of a line, and stays is not waited for;
// one that goes is let go; and nothing is read in a loop meanwhile.
TEST_F(SingleInstanceTest, ASilentOrVanishedCallerIsLetGoWithoutSpinning)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance copy(name());
    ASSERT_TRUE(copy.claim());
    const int silent = connectTo(name());
    const int partial = connectTo(name());
    const int gone = connectTo(name());
    ASSERT_GE(silent, 0);
    ASSERT_GE(partial, 0);
    ASSERT_GE(gone, 0);
    ASSERT_EQ(::write(partial, "sho", 3), 3);
    ASSERT_EQ(::write(gone, "sho", 3), 3);
    ::close(gone);

    const double before = cpuSeconds();
    QTest::qWait(SocketSingleInstance::ConnectionLifeMs / 2);
    const double spent = cpuSeconds() - before;
    EXPECT_LT(spent, SocketSingleInstance::ConnectionLifeMs / 2 / 1000.0 / 2) << "the copy spins";
    EXPECT_EQ(watched(copy), 3) << "the listener and the two callers that stay";

    EXPECT_TRUE(closedByTheCopy(silent, SocketSingleInstance::ConnectionLifeMs + 2000));
    EXPECT_TRUE(closedByTheCopy(partial, 1000));
    EXPECT_EQ(watched(copy), 1);
    ::close(silent);
    ::close(partial);
}

// A burst of callers that connect and say nothing, as a program gone wrong
// makes them: the copy serves a few at a time, so that its descriptors stay
// few and it does not spin, and a real second start made meanwhile is heard.
TEST_F(SingleInstanceTest, AFloodOfCallersHoldsFewDescriptorsAndASecondStartIsHeard)
{
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance copy(name());
    ASSERT_TRUE(copy.claim());
    QSignalSpy shows(&copy, &SingleInstance::showRequested);
    constexpr int Callers = 500;
    QProcess flood;
    flood.start(QStringLiteral(ZOR_SINGLE_INSTANCE_COPY), {QStringLiteral("flood"), name(), QString::number(Callers)});
    ASSERT_TRUE(flood.waitForStarted(5000));
    const int before = openDescriptors();
    int most = before;
    const double cpuBefore = cpuSeconds();
    flood.write("g", 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            most = std::max(most, openDescriptors());
            return flood.canReadLine();
        },
        10000));
    EXPECT_EQ(flood.readLine().trimmed().toStdString(), "opened " + std::to_string(Callers));
    EXPECT_LE(most - before, SocketSingleInstance::MaxConnections) << "descriptors held for the flood";

    // The flood's connections are all still open.
    QProcess second;
    QElapsedTimer clock;
    clock.start();
    second.start(QStringLiteral(ZOR_SINGLE_INSTANCE_COPY), {name(), QStringLiteral("3000")});
    ASSERT_TRUE(second.waitForStarted(5000));
    second.write("g", 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows.isEmpty() && second.state() == QProcess::NotRunning; }, 5000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), "gave way");
    EXPECT_EQ(shows.count(), 1);
    EXPECT_LT(cpuSeconds() - cpuBefore, 1.0) << "the copy spins";

    flood.closeWriteChannel();
    EXPECT_TRUE(flood.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched(copy) == 1; }, SocketSingleInstance::ConnectionLifeMs + 2000));
}

// Out of descriptors, the copy cannot take the caller that waits: it stops
// listening for a moment instead of being woken for that caller again and
// again, and hears it once descriptors are there again.
TEST_F(SingleInstanceTest, OutOfDescriptorsTheCopyWaitsWithoutSpinning)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks open pipes; with no descriptor left they
    // report every virtual call as one on a broken object.
    GTEST_SKIP() << "needs descriptors the sanitizers take";
#endif
    ASSERT_TRUE(dir.isValid());
    SocketSingleInstance copy(name());
    ASSERT_TRUE(copy.claim());
    QSignalSpy shows(&copy, &SingleInstance::showRequested);
    // The caller's socket is made while there are descriptors to be had.
    const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(caller, 0);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    {
        struct Restore {
            rlimit limit;
            ~Restore() { ::setrlimit(RLIMIT_NOFILE, &limit); }
        } const restore{was};
        // Every number below the lowest free one is taken: with the limit
        // there, no descriptor can be made.
        const int lowest = ::dup(caller);
        ASSERT_GE(lowest, 0);
        ::close(lowest);
        rlimit low = was;
        low.rlim_cur = rlim_t(lowest);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        ASSERT_LT(::dup(caller), 0);

        const sockaddr_un addr = addressOf(name());
        ASSERT_EQ(::connect(caller, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::write(caller, "show\n", 5), 5);
        const double before = cpuSeconds();
        QTest::qWait(300);
        EXPECT_LT(cpuSeconds() - before, 0.1) << "the copy spins";
        EXPECT_EQ(shows.count(), 0);
    }
    EXPECT_TRUE(shows.wait(3000));
    ::close(caller);
}

TEST_F(SingleInstanceTest, SocketGoesWithTheCopySoTheNextOneClaims)
{
    ASSERT_TRUE(dir.isValid());
    {
        SocketSingleInstance first(name());
        ASSERT_TRUE(first.claim());
    }
    SocketSingleInstance next(name());
    EXPECT_TRUE(next.claim());

    // A copy that has ended its loop but not yet gone gives its place up at
    // once: a copy started then runs instead of asking it.
    next.release();
    EXPECT_FALSE(QFile::exists(name()));
    SocketSingleInstance third(name());
    EXPECT_TRUE(third.claim());
}

// Where the socket goes: the user's runtime folder below the runtime root,
// else a folder of the user's own in the temporary folder, else one in the
// cache folder; each only when nobody else can reach it. With none, the copy
// runs unguarded.
TEST(SingleInstanceName, LivesInAFolderOnlyTheUserCanReach)
{
    struct Case {
        const char* what;
        bool needsRoot;
        uid_t user;
        std::function<void(const QDir& base, uid_t user)> prepare;
        QString expected; // below the base folder; empty: no guard
    };
    const uid_t me = ::getuid();
    const QString run = QStringLiteral("run/%1").arg(me);
    const QString mine = QStringLiteral("tmp/zoryanka-%1").arg(me);
    const QString inTemp = mine + QStringLiteral("/zoryanka.sock");
    const QString inCache = QStringLiteral("cache/zoryanka-run/zoryanka.sock");
    const auto folder = [](const QDir& base, const QString& name, mode_t mode) {
        ASSERT_TRUE(base.mkpath(name));
        ASSERT_EQ(::chmod(QFile::encodeName(base.filePath(name)).constData(), mode), 0);
    };
    const auto linkTo = [&](const QDir& base, const QString& name) {
        folder(base, QStringLiteral("elsewhere"), 0700);
        ASSERT_TRUE(base.mkpath(QFileInfo(name).path()));
        ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("elsewhere")), base.filePath(name)));
    };
    const auto givenAway = [&](const QDir& base, const QString& name) {
        folder(base, name, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(base.filePath(name)).constData(), anotherUser(), anotherUser()), 0);
    };
    const Case cases[] = {
        {"a private runtime folder", false, me, [&](const QDir& b, uid_t) { folder(b, run, 0700); },
         run + QStringLiteral("/zoryanka.sock")},
        {"no runtime folder", false, me, [](const QDir&, uid_t) {}, inTemp},
        {"only another user's runtime folder", false, me,
         [&](const QDir& b, uid_t) { folder(b, QStringLiteral("run/%1").arg(anotherUser()), 0700); }, inTemp},
        {"a runtime folder others may enter", false, me, [&](const QDir& b, uid_t) { folder(b, run, 0755); }, inTemp},
        {"a runtime folder the user may not write", false, me, [&](const QDir& b, uid_t) { folder(b, run, 0500); },
         inTemp},
        {"a runtime folder that is a link to a private one", false, me, [&](const QDir& b, uid_t) { linkTo(b, run); },
         inTemp},
        {"a runtime folder that another user made", true, me, [&](const QDir& b, uid_t) { givenAway(b, run); }, inTemp},
        {"a temporary folder of ours that anyone may write", false, me,
         [&](const QDir& b, uid_t) { folder(b, mine, 0777); }, inCache},
        {"a temporary folder that is a link to a private one", false, me,
         [&](const QDir& b, uid_t) { linkTo(b, mine); }, inCache},
        {"a temporary folder that another user made", true, me, [&](const QDir& b, uid_t) { givenAway(b, mine); },
         inCache},
        // Everything here belongs to the test, so to the copy of another user
        // nothing is private.
        {"folders that another user made", false, anotherUser(),
         [&](const QDir& b, uid_t user) {
             folder(b, QStringLiteral("run/%1").arg(user), 0700);
             folder(b, QStringLiteral("tmp/zoryanka-%1").arg(user), 0700);
         },
         QString()},
        {"nothing private anywhere", false, me,
         [&](const QDir& b, uid_t) {
             folder(b, mine, 0777);
             folder(b, QStringLiteral("cache/zoryanka-run"), 0755);
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && me != 0)
            continue;
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QDir base(temp.path());
        c.prepare(base, c.user);
        SocketPlaces places =
            SocketPlaces::ofUser(c.user, base.filePath(QStringLiteral("run")), base.filePath(QStringLiteral("tmp")));
        places.cache = base.filePath(QStringLiteral("cache"));
        const QString name = SocketSingleInstance::nameIn(places, c.user);
        EXPECT_EQ(name, c.expected.isEmpty() ? QString() : base.filePath(c.expected));
        if (!name.isEmpty()) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(name).path()).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, c.user);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // Unguarded or not, the copy starts.
        EXPECT_TRUE(SocketSingleInstance(name, c.user).claim());
    }
}

// A copy started before the user's runtime folder was there (by cron at
// boot, say) listens in the temporary folder; one started in the session
// afterwards uses the runtime folder, and asks in the other folder too.
TEST(SingleInstanceName, ACopyInTheOtherFolderIsAskedBeforeTheClaim)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir base(temp.path());
    const uid_t me = ::getuid();
    SocketPlaces places =
        SocketPlaces::ofUser(me, base.filePath(QStringLiteral("run")), base.filePath(QStringLiteral("tmp")));
    places.cache = base.filePath(QStringLiteral("cache"));

    SocketSingleInstance early(SocketSingleInstance::nameIn(places, me));
    ASSERT_EQ(early.name(), base.filePath(QStringLiteral("tmp/zoryanka-%1/zoryanka.sock").arg(me)));
    ASSERT_TRUE(early.claim());
    QSignalSpy shows(&early, &SingleInstance::showRequested);

    ASSERT_TRUE(base.mkpath(QStringLiteral("run/%1").arg(me)));
    ASSERT_EQ(::chmod(QFile::encodeName(places.runtime).constData(), 0700), 0);
    const QString later = SocketSingleInstance::nameIn(places, me);
    ASSERT_EQ(later, QDir(places.runtime).filePath(QStringLiteral("zoryanka.sock")));
    EXPECT_EQ(SocketSingleInstance::othersIn(places, me, later), QStringList{early.name()});
    {
        SocketSingleInstance session(later);
        session.setAlsoAsk(SocketSingleInstance::othersIn(places, me, later));
        EXPECT_FALSE(session.claim());
        EXPECT_TRUE(shows.wait(3000));
    }
    // Asking its own folder alone, the session's copy would have run.
    EXPECT_TRUE(SocketSingleInstance(later).claim());
}

// A copy started in the session and one started by su or cron, which have
// another runtime folder, temporary folder and home or none at all, look in
// the same places: the user's, found by the uid.
TEST(SingleInstanceName, TheUsersPlacesDoNotDependOnTheSession)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QByteArray other = elsewhere.path().toLocal8Bit();
    struct Case {
        const char* what;
        std::optional<QByteArray> runtime, temp, home, cache;
    } const cases[] = {
        {"a session of its own", other, std::nullopt, std::nullopt, std::nullopt},
        {"no session variables at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"another temporary folder and home", std::nullopt, other, other, other},
    };
    const uid_t me = ::getuid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const ScopedEnv temp("TMPDIR", c.temp);
        const ScopedEnv home("HOME", c.home);
        const ScopedEnv cache("XDG_CACHE_HOME", c.cache);
        const SocketPlaces places = SocketPlaces::ofUser(me);
        EXPECT_EQ(places.runtime, QStringLiteral("/run/user/%1").arg(me));
        EXPECT_EQ(places.temp, QStringLiteral("/tmp"));
        EXPECT_FALSE(places.cache.startsWith(elsewhere.path())) << places.cache.toStdString();
        EXPECT_TRUE(places.cache.endsWith(QStringLiteral("/.cache"))) << places.cache.toStdString();
    }
}

// The tests' main gives the run a folder of its own through the sandbox's
// variable; whatever XDG_RUNTIME_DIR says, the socket goes there.
TEST(SingleInstanceName, DefaultIsInTheSandboxsFolderWhateverTheSessionSays)
{
    const QString sandbox = qEnvironmentVariable("ZORYANKA_RUNTIME_DIR");
    ASSERT_FALSE(sandbox.isEmpty());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const std::optional<QByteArray>& runtime :
         {std::optional<QByteArray>(), std::optional(elsewhere.path().toLocal8Bit())}) {
        const ScopedEnv session("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SocketSingleInstance::defaultName(), QDir(sandbox).filePath(QStringLiteral("zoryanka.sock")));
    }
}

} // namespace
} // namespace zor
