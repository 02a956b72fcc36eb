// The main window's notice of today's lines as the program sends it: through
// the system's notifier to the session bus named by DBUS_SESSION_BUS_ADDRESS,
// here a private bus with a stand-in for the desktop's notification service.

#include "platform/core/Cp1251.h"
#include "platform/qt/DesktopNotifier.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NotificationsStandIn.h"

#include <fstream>

using namespace zor;
using fakes::FakeClock;
using fakes::FakeTrayIcon;

namespace {

class TodayNoticeBusTest : public apptest::MainWindowFixture {
protected:
    TodayNoticeBusTest()
    {
        // The program's own notifier, not the fixture's fake.
        slotOf<DesktopNotifierFactory>().install(nullptr);
        std::ofstream(dataDir / "dates.txt", std::ios::binary)
            << cp1251::fromUtf8("  20.12 Ёлка\r\n  21.12 Концерт\r\n").bytes;
        store.putText(apptest::DatesKey, "item1", utf8Of(dataDir / "dates.txt"));
    }
    ~TodayNoticeBusTest() override
    {
        app.reset();
        if (previousAddress.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bus.start());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    }
    void startService()
    {
        service = std::make_unique<test::NotificationsService>(bus.address());
        ASSERT_TRUE(service->registered());
    }
    std::vector<test::NotificationsStandIn::Call> calls() const { return service->standIn().calls(); }

    QByteArray previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    test::PrivateSessionBus bus;
    std::unique_ptr<test::NotificationsService> service;
};

TEST_F(TodayNoticeBusTest, OneNoticeAtStartNoneAtTheNextStartThatDayOneAfterMidnight)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 1u; }, 5000)) << calls().size();
    const auto first = calls().front();
    EXPECT_EQ(first.appName, QStringLiteral("Зорянка"));
    EXPECT_EQ(first.appIcon, QStringLiteral("zoryanka"));
    EXPECT_EQ(first.imageWidth, 48); // the program's own icon beside its theme name
    EXPECT_EQ(first.summary, QStringLiteral("Сегодня"));
    EXPECT_EQ(first.body, QStringLiteral("Ёлка"));
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Показать")}));

    app.reset();
    make();
    QTest::qWait(300);
    EXPECT_EQ(calls().size(), 1u);

    fakeClock.set(FakeClock::at(2026, 12, 20, 23, 59, 59));
    app->Timer1Timer();
    fakeClock.set(FakeClock::at(2026, 12, 21, 0, 0, 0));
    app->Timer1Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 2u; }, 5000)) << calls().size();
    EXPECT_EQ(calls().back().body, QStringLiteral("Концерт"));

    // The desktop took them: the icon said nothing of its own.
    EXPECT_TRUE(FakeTrayIcon::last->messages.empty());
}

TEST_F(TodayNoticeBusTest, ClickOnTheNoticeShowsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startService());
    TrayApp& w = make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 1u; }, 5000)) << calls().size();
    ASSERT_FALSE(w.windowVisible());
    service->sendActionInvoked(101, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowVisible(); }, 5000));
}

TEST_F(TodayNoticeBusTest, WithoutTheServiceOnTheBusTheTrayIconSaysIt)
{
    make();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FakeTrayIcon::last->messages.size() == std::size_t{1}; }, 5000))
        << FakeTrayIcon::last->messages.size();
    EXPECT_EQ(FakeTrayIcon::last->messages.front().text, QStringLiteral("Ёлка"));
}

} // namespace
