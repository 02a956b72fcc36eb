#include "platform/windows/MutexSingleInstance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zor {
namespace {

// A name of the test's own, so that it meets neither the user's copy nor
// another run.
QString uniqueName()
{
    return QStringLiteral("zoryanka-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A later copy's claim, on a thread of its own as in a process of its own:
// the first copy's loop goes on meanwhile.
bool claimElsewhere(const QString& name, const QByteArray& token = {})
{
    std::atomic<bool> claimed{true};
    std::atomic<bool> done{false};
    std::thread later([&] {
        MutexSingleInstance copy(name);
        copy.setActivationToken(token);
        claimed = copy.claim();
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 5000);
    later.join();
    EXPECT_TRUE(finished);
    return claimed;
}

TEST(MutexSingleInstanceTest, TheDefaultNameIsTheUsersInThisSession)
{
    const QString sid = MutexSingleInstance::userSid();
    ASSERT_TRUE(sid.startsWith(QStringLiteral("S-1-"))) << sid.toStdString();
    EXPECT_TRUE(MutexSingleInstance::defaultName().startsWith(QStringLiteral("zoryanka-") + sid + u'-'));
}

TEST(MutexSingleInstanceTest, ALaterCopyGivesWayAndTheFirstShowsWithTheToken)
{
    const QString name = uniqueName();
    MutexSingleInstance first(name);
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);

    struct Case {
        const char* what;
        QByteArray token;
        QByteArray passed;
    } const cases[] = {
        {"no token", {}, {}},
        {"a token", "abc-123_x", "abc-123_x"},
        {"a token with a blank is not passed on", "a b", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shows.clear();
        EXPECT_FALSE(claimElsewhere(name, c.token));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows.size() == 1; }, 3000));
        EXPECT_EQ(shows[0][0].toByteArray(), c.passed);
    }
    // Given up, the place is free for the next copy.
    first.release();
    MutexSingleInstance next(name);
    EXPECT_TRUE(next.claim());
}

TEST(MutexSingleInstanceTest, CallersThatSayTooMuchOrNothingShowNothing)
{
    const QString name = uniqueName();
    MutexSingleInstance first(name);
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);

    QLocalSocket chatty, silent;
    chatty.connectToServer(name);
    silent.connectToServer(name);
    ASSERT_TRUE(chatty.waitForConnected(1000));
    ASSERT_TRUE(silent.waitForConnected(1000));
    chatty.write(QByteArray(MutexSingleInstance::MaxLine + 1, 'x') + "show\n");
    chatty.flush();
    // Both are let go: the one that said too much at once, the silent one
    // when its time is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chatty.state() == QLocalSocket::UnconnectedState; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QLocalSocket::UnconnectedState; },
                                MutexSingleInstance::ConnectionLifeMs * 3));
    EXPECT_EQ(shows.size(), 0);

    // A copy that speaks properly afterwards is still heard.
    EXPECT_FALSE(claimElsewhere(name));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows.size() == 1; }, 3000));
}

// Two processes, as two starts of the program are.
TEST(MutexSingleInstanceTest, ASecondProcessGivesWayAndTheFirstIsAskedToShow)
{
    const QString name = uniqueName();
    QProcess first;
    first.start(QStringLiteral(ZOR_SINGLE_INSTANCE_COPY), {name});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.canReadLine(); }, 20000));
    EXPECT_EQ(first.readLine().trimmed(), "claimed");

    QProcess second;
    second.start(QStringLiteral(ZOR_SINGLE_INSTANCE_COPY), {name, QStringLiteral("tok")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "gave way");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.canReadLine(); }, 10000));
    EXPECT_EQ(first.readLine().trimmed(), "shown tok");

    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(10000));
}

} // namespace
} // namespace zor
