// SessionBusNotifier against a private session bus started by the test, with
// a stand-in for the desktop's notification service on it, without it, and
// with one that never answers: the answer always comes, in time, and the
// interface thread never waits for it.

#include "platform/linux/SessionBusNotifier.h"

#include "tests/support/NotificationsStandIn.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zor {
namespace {

using test::NotificationsService;

const DesktopNotice Notice{QStringLiteral("Зорянка"), QStringLiteral("zoryanka"), QStringLiteral("Сегодня"),
                           QStringLiteral("Ёлка\nИвана"), QStringLiteral("Показать"), QImage()};

class SessionBusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(bus.start()); }
    void startService()
    {
        service = std::make_unique<NotificationsService>(bus.address());
        ASSERT_TRUE(service->registered());
    }
    void TearDown() override { service.reset(); }

    test::PrivateSessionBus bus;
    std::unique_ptr<NotificationsService> service;
};

// The icon itself goes with the notice, for a desktop whose theme lacks it.
TEST_F(SessionBusNotifierTest, AnImageGoesAsTheNoticesImageData)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    SessionBusNotifier notifier(nullptr, bus.address());
    QSignalSpy answered(&notifier, &DesktopNotifier::answered);
    DesktopNotice withImage = Notice;
    withImage.image = QImage(48, 32, QImage::Format_ARGB32);
    withImage.image.fill(Qt::red);
    notifier.notify(withImage);
    ASSERT_TRUE(answered.wait(5000));
    const auto calls = service->standIn().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].imageWidth, 48);
    EXPECT_EQ(calls[0].imageHeight, 32);
    EXPECT_EQ(calls[0].imageBytes, 48 * 32 * 4);
    EXPECT_EQ(calls[0].appIcon, Notice.iconName);
}

TEST_F(SessionBusNotifierTest, HandsTheNoticeToTheServiceAndHearsItsClick)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    SessionBusNotifier notifier(nullptr, bus.address());
    QSignalSpy answered(&notifier, &DesktopNotifier::answered);
    QSignalSpy clicked(&notifier, &DesktopNotifier::clicked);

    notifier.notify(Notice);
    EXPECT_TRUE(answered.isEmpty()); // nothing is waited for here
    ASSERT_TRUE(answered.wait(5000));
    EXPECT_EQ(answered.takeFirst().at(0).toBool(), true);

    const auto calls = service->standIn().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].appName, Notice.appName);
    EXPECT_EQ(calls[0].replacesId, 0u);
    EXPECT_EQ(calls[0].appIcon, Notice.iconName);
    EXPECT_EQ(calls[0].summary, Notice.summary);
    EXPECT_EQ(calls[0].body, Notice.body);
    EXPECT_EQ(calls[0].actions, (QStringList{QStringLiteral("default"), QStringLiteral("Показать")}));
    EXPECT_EQ(calls[0].expireTimeout, -1);
    EXPECT_EQ(calls[0].imageWidth, 0); // none given, none sent

    // Another notice's click, or another action of this one, is not this click.
    service->sendActionInvoked(999, QStringLiteral("default"));
    service->sendActionInvoked(101, QStringLiteral("other"));
    service->sendActionInvoked(101, QStringLiteral("default"));
    ASSERT_TRUE(clicked.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(SessionBusNotifierTest, ANewNoticeReplacesTheLastAndOnlyItsClickCounts)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    SessionBusNotifier notifier(nullptr, bus.address());
    QSignalSpy answered(&notifier, &DesktopNotifier::answered);
    QSignalSpy clicked(&notifier, &DesktopNotifier::clicked);

    notifier.notify(Notice);
    ASSERT_TRUE(answered.wait(5000));
    notifier.notify(Notice);
    ASSERT_TRUE(answered.wait(5000));
    const auto calls = service->standIn().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].replacesId, 101u);

    service->sendActionInvoked(101, QStringLiteral("default"));
    QTest::qWait(200);
    EXPECT_TRUE(clicked.isEmpty());
    service->sendActionInvoked(102, QStringLiteral("default"));
    EXPECT_TRUE(clicked.wait(5000));
}

TEST_F(SessionBusNotifierTest, WithoutTheServiceOrWithoutABusTheAnswerIsNo)
{
    struct Case {
        const char* what;
        QString address;
    } const cases[] = {
        {"bus without the service", bus.address()},
        {"no bus at that address", QStringLiteral("unix:path=/nonexistent/zor-bus")},
        {"no unix entry", QStringLiteral("tcp:host=127.0.0.1,port=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBusNotifier notifier(nullptr, c.address);
        QSignalSpy answered(&notifier, &DesktopNotifier::answered);
        notifier.notify(Notice);
        ASSERT_TRUE(answered.wait(5000));
        EXPECT_EQ(answered.takeFirst().at(0).toBool(), false);
    }
}

TEST_F(SessionBusNotifierTest, AServiceThatNeverAnswersIsGivenUpAtTheDeadlineWhileTheLoopRuns)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    service->standIn().setSilent(true);
    SessionBusNotifier notifier(nullptr, bus.address(), 300);
    QSignalSpy answered(&notifier, &DesktopNotifier::answered);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);

    QElapsedTimer clock;
    clock.start();
    notifier.notify(Notice);
    EXPECT_LT(clock.elapsed(), 100);
    ASSERT_TRUE(answered.wait(3000));
    EXPECT_EQ(answered.takeFirst().at(0).toBool(), false);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_GE(ticks, 5); // the event loop went on meanwhile
    EXPECT_EQ(service->standIn().calls().size(), 1u);
}

TEST_F(SessionBusNotifierTest, ANotifierGoneBeforeTheAnswerLeavesNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    service->standIn().setSilent(true);
    {
        SessionBusNotifier notifier(nullptr, bus.address(), 300);
        notifier.notify(Notice);
    }
    // The thread finds its notifier gone at the deadline and ends quietly.
    QTest::qWait(500);
    service->standIn().setSilent(false);
    SessionBusNotifier next(nullptr, bus.address());
    QSignalSpy answered(&next, &DesktopNotifier::answered);
    next.notify(Notice);
    ASSERT_TRUE(answered.wait(5000));
    EXPECT_TRUE(answered.takeFirst().at(0).toBool());
}

} // namespace
} // namespace zor
