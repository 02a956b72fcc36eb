// Today's lines of the panes outside the window: the desktop notice once a
// day at start-up and at midnight, the tray's message without the desktop's
// service, the preference, and the count in the tray icon's tooltip.

#include "app/TodayReminder.h"
#include "platform/core/Cp1251.h"
#include "platform/core/StoreLayout.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QCoreApplication>

#include <fstream>

using namespace zor;
using apptest::AppKey;
using fakes::FakeClock;
using fakes::FakeTrayIcon;

namespace {

void writeCp1251(const std::filesystem::path& path, const char* utf8)
{
    std::ofstream(path, std::ios::binary) << cp1251::fromUtf8(utf8).bytes;
}

class TodayNoticeTest : public apptest::MainWindowFixture {
protected:
    // Today is Sunday 20 December 2026, 10:00.
    void listFiles(const char* dates, const char* birth)
    {
        writeCp1251(dataDir / "dates.txt", dates);
        writeCp1251(dataDir / "birth.txt", birth);
        store.putText(apptest::DatesKey, "item1", utf8Of(dataDir / "dates.txt"));
        store.putText(apptest::BirthKey, "item1", utf8Of(dataDir / "birth.txt"));
    }
    // Delivers the notifier's answer, a queued call, and what it sets off.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::optional<std::string> lastNotified() { return settings::readTextValue(store, AppKey, "LastNotified"); }
    const std::vector<DesktopNotice>& notices() const { return notifierFactory.last->notices; }
    const std::vector<FakeTrayIcon::Message>& trayMessages() const { return FakeTrayIcon::last->messages; }
    void tickAt(int h, int mi, int s, unsigned day)
    {
        fakeClock.set(FakeClock::at(2026, 12, day, h, mi, s));
        app->Timer1Timer();
    }
};

const char* const Dates = "  20.12 Ёлка во дворе\r\n"
                          "  21.12 Концерт\r\n"
                          "  27.12 Далеко\r\n";
const char* const Birth = "20.12.1990 Ивана\r\n"
                          "21.12 Именины Петра\r\n";

TEST_F(TodayNoticeTest, StartShowsOneNoticeOfTodaysLinesAndKeepsTheDay)
{
    listFiles(Dates, Birth);
    TrayApp& w = make();
    settle();

    ASSERT_EQ(notices().size(), 1u);
    const DesktopNotice& n = notices().front();
    EXPECT_EQ(n.appName, QStringLiteral("Зорянка"));
    EXPECT_EQ(n.iconName, QStringLiteral("zoryanka"));
    EXPECT_EQ(n.summary, QStringLiteral("Сегодня"));
    EXPECT_EQ(n.body, QStringLiteral("Ёлка во дворе\nИвана (36-я годовщина)"));
    EXPECT_EQ(n.defaultAction, QStringLiteral("Показать"));
    EXPECT_EQ(lastNotified(), "20.12.2026");
    EXPECT_TRUE(trayMessages().empty()); // the desktop took it
    EXPECT_EQ(FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка — сегодня 2 события"));

    // Re-reads in the day remind no more.
    w.actReadEventsExecute();
    w.readPropExecute();
    settle();
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(TodayNoticeTest, AStartOnADayRemindedOfAlreadyIsQuietAnotherDayIsNot)
{
    listFiles(Dates, Birth);
    make();
    settle();
    ASSERT_EQ(notices().size(), 1u);

    app.reset();
    make();
    settle();
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(trayMessages().empty());

    app.reset();
    store.putText(AppKey, "LastNotified", "20.12.2025"); // the same day a year ago
    make();
    settle();
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(lastNotified(), "20.12.2026");
}

TEST_F(TodayNoticeTest, MidnightRemindsOfTheNewDaysLines)
{
    listFiles(Dates, Birth);
    make();
    settle();
    tickAt(23, 59, 59, 20);
    settle();
    ASSERT_EQ(notices().size(), 1u);

    tickAt(0, 0, 0, 21);
    settle();
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices().back().body, QStringLiteral("Концерт\nИменины Петра"));
    EXPECT_EQ(lastNotified(), "21.12.2026");

    // The next ticks of that day leave it at that.
    tickAt(0, 0, 1, 21);
    tickAt(12, 0, 0, 21);
    settle();
    EXPECT_EQ(notices().size(), 2u);
}

TEST_F(TodayNoticeTest, WithoutTheDesktopsServiceTheTrayIconSaysIt)
{
    notifierFactory.available = false;
    listFiles(Dates, Birth);
    make();
    EXPECT_TRUE(trayMessages().empty()); // not before the desktop has answered
    settle();

    ASSERT_EQ(trayMessages().size(), 1u);
    EXPECT_EQ(trayMessages().front().title, QStringLiteral("Сегодня"));
    EXPECT_EQ(trayMessages().front().text, QStringLiteral("Ёлка во дворе\nИвана (36-я годовщина)"));
    EXPECT_EQ(lastNotified(), "20.12.2026");
}

TEST_F(TodayNoticeTest, NothingWhenThePreferenceIsOffOrTodayHasNoLines)
{
    struct Case {
        const char* what;
        const char* notify; // the stored preference, nullptr for none
        const char* dates;
    } const cases[] = {
        {"preference off", "0", Dates},
        {"nothing today", nullptr, "  21.12 Концерт\r\n"},
        {"nothing today, preference on", "1", ""},
    };
    notifierFactory.available = false; // a fallback would show too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.deleteValue(AppKey, "Notify");
        if (c.notify)
            store.putText(AppKey, "Notify", c.notify);
        listFiles(c.dates, c.dates == Dates ? Birth : "");
        make();
        settle();
        EXPECT_TRUE(notices().empty());
        EXPECT_TRUE(trayMessages().empty());
        EXPECT_FALSE(lastNotified().has_value());
        app.reset();
    }
}

TEST_F(TodayNoticeTest, ANoticeListsFiveLinesThenHowManyMore)
{
    listFiles("  20.12 Первое\r\n  20.12 Второе\r\n  20.12 Третье\r\n  20.12 Четвёртое\r\n"
              "  20.12 Пятое\r\n  20.12 Шестое\r\n",
              "20.12 Седьмое\r\n");
    make();
    settle();
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front().body, QStringLiteral("Первое\nВторое\nТретье\nЧетвёртое\nПятое\nи ещё 2"));
    EXPECT_EQ(FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка — сегодня 7 событий"));
}

TEST_F(TodayNoticeTest, ClickingTheNoticeShowsTheMainWindow)
{
    listFiles(Dates, Birth);
    TrayApp& w = make();
    settle();
    ASSERT_FALSE(w.windowVisible());
    notifierFactory.last->click();
    EXPECT_TRUE(w.windowVisible());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Спрятать"));
}

TEST_F(TodayNoticeTest, ClickingTheIconsMessageInsteadShowsTheMainWindow)
{
    notifierFactory.available = false;
    listFiles(Dates, Birth);
    TrayApp& w = make();
    settle();
    ASSERT_EQ(trayMessages().size(), 1u);
    ASSERT_FALSE(w.windowVisible());
    FakeTrayIcon::last->clickMessage();
    EXPECT_TRUE(w.windowVisible());
}

TEST_F(TodayNoticeTest, TheTooltipCountsTodaysLinesAfterEveryReRead)
{
    listFiles("  21.12 Концерт\r\n", "");
    TrayApp& w = make();
    EXPECT_EQ(FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка"));
    listFiles("  20.12 Ёлка\r\n", "");
    w.actReadEventsExecute();
    EXPECT_EQ(FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка — сегодня 1 событие"));
}

TEST(TodayToolTip, SaysTheCountWithTheRightPlural)
{
    struct Case {
        qsizetype count;
        const char* tip;
    } const cases[] = {
        {0, "Зорянка"},
        {1, "Зорянка — сегодня 1 событие"},
        {2, "Зорянка — сегодня 2 события"},
        {4, "Зорянка — сегодня 4 события"},
        {5, "Зорянка — сегодня 5 событий"},
        {11, "Зорянка — сегодня 11 событий"},
        {12, "Зорянка — сегодня 12 событий"},
        {14, "Зорянка — сегодня 14 событий"},
        {21, "Зорянка — сегодня 21 событие"},
        {22, "Зорянка — сегодня 22 события"},
        {101, "Зорянка — сегодня 101 событие"},
        {102, "Зорянка — сегодня 102 события"},
        {111, "Зорянка — сегодня 111 событий"},
        {113, "Зорянка — сегодня 113 событий"},
        {121, "Зорянка — сегодня 121 событие"},
        {211, "Зорянка — сегодня 211 событий"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(todayToolTip(c.count), QString::fromUtf8(c.tip)) << c.count;
}

TEST(TodayNoticeBody, FiveLinesStandWholeMoreAreCounted)
{
    const QStringList five = QStringLiteral("a b c d e").split(QLatin1Char(' '));
    EXPECT_EQ(todayNoticeBody(five), QStringLiteral("a\nb\nc\nd\ne"));
    EXPECT_EQ(todayNoticeBody(five + QStringList{QStringLiteral("f")}), QStringLiteral("a\nb\nc\nd\ne\nи ещё 1"));
    EXPECT_EQ(todayNoticeBody(five.mid(0, 1)), QStringLiteral("a"));
}

} // namespace
