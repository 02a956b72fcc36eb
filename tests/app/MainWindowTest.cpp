#include "tests/support/MainWindowFixture.h"
#include "tests/support/AccessLetters.h"
#include "events/core/EventFileLimits.h"
#include "events/ui/SearchU.h"
#include "events/ui/SearchWindow.h"
#include "tests/support/ModalDriver.h"
#include "settings/ui/PrefU.h"
#include "platform/qt/EndSignals.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace zor;
using fakes::BoxRecord;
using fakes::FakeClock;

namespace {

using apptest::AppKey;
using apptest::BirthKey;
using apptest::DatesKey;

// The entries as shown, without their access letters' marks.
QStringList texts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : zor::testing::shownCaption(a->text()));
    return out;
}

// The re-read's calls go to the log.
class MainWindowTest : public apptest::MainWindowFixture {
protected:
    TrayApp& make()
    {
        EventScanHooks hooks;
        hooks.scanDates = [this](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            log.push_back("dates " + path + " " + std::to_string(ahead) + " " +
                          std::to_string(static_cast<unsigned>(day.day())));
            return true;
        };
        hooks.printDates = [this](events::EventPane&) { log.push_back("printDates"); };
        hooks.scanBirth = [this](std::chrono::year_month_day, std::int32_t ahead, const std::string& path) {
            log.push_back("birth " + path + " " + std::to_string(ahead));
            return true;
        };
        hooks.printBirth = [this](events::EventPane&) { log.push_back("printBirth"); };
        return MainWindowFixture::make(hooks);
    }

    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
};

TEST_F(MainWindowTest, StartsWithOnlyTheIconAndFreshPanes)
{
    TrayApp& w = make();
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_EQ(w.dataDir, fromPath(dataDir));
    EXPECT_FLOAT_EQ(w.PaneRatio, 2.5f);
    EXPECT_EQ(w.LookAheadDays, 20);
    ASSERT_NE(fakes::FakeTrayIcon::last, nullptr);
    EXPECT_TRUE(fakes::FakeTrayIcon::last->visible);
    EXPECT_EQ(fakes::FakeTrayIcon::last->menu, w.PopupMenu1());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Показать"));
    EXPECT_TRUE(recorded.shown.empty());
    EXPECT_EQ(fmPref, nullptr);
    // The clock is kept but written nowhere while no window is seen.
    w.Timer1Timer();
    EXPECT_EQ(w.clockText(), QStringLiteral("20.12.2026 10:00:00"));

    TfmMain& win = shown();
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Зорянка"));
    EXPECT_TRUE(win.redDates()->toPlainText().isEmpty());
    EXPECT_TRUE(win.redBirth()->toPlainText().isEmpty());
    EXPECT_EQ(win.Label1()->text(), QStringLiteral("Воскресенье"));
    EXPECT_EQ(win.Panel1()->text(), QStringLiteral("20.12.2026 10:00:00")) << "the last tick's time at the showing";
    fakeClock.advance(std::chrono::hours(14) + std::chrono::seconds(5));
    w.Timer1Timer();
    EXPECT_EQ(win.Panel1()->text(), QStringLiteral("21.12.2026 00:00:05"));
    win.hide();
    fakeClock.advance(std::chrono::seconds(1));
    w.Timer1Timer();
    EXPECT_EQ(win.Panel1()->text(), QStringLiteral("21.12.2026 00:00:05")) << "written while hidden";
    EXPECT_EQ(w.clockText(), QStringLiteral("21.12.2026 00:00:06"));
}

// A line edit lays its text out as it is made, which loads the fonts: a
// program sitting in the tray has none until a window holding one is shown.
TEST_F(MainWindowTest, AtStartUpNoWindowHoldsALineEdit)
{
    make();
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<QLineEdit*>(w), nullptr) << w->objectName().toStdString();
}

TEST_F(MainWindowTest, WeekdayFollowsTheClock)
{
    make();
    TfmMain& w = shown();
    fakeClock.set(FakeClock::at(2026, 12, 21, 8));
    w.app().actWeekDayExecute();
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Понедельник"));
    fakeClock.set(FakeClock::at(2026, 12, 26, 8));
    w.app().actWeekDayExecute();
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Суббота"));
}

// Whatever the stored look-ahead, start-up scans each listed file once, with
// the look-ahead as loaded; a later load that changes it re-reads again.
TEST_F(MainWindowTest, StartUpScansEachListedFileOnce)
{
    struct Case {
        const char* days; // stored; nullptr: none (20)
        std::string ahead;
    };
    for (const Case& c : {Case{"7", "7"}, Case{"0", "0"}, Case{nullptr, "20"}}) {
        SCOPED_TRACE(c.days ? c.days : "none");
        store.putText(DatesKey, "item1", "/d1.txt");
        store.putText(DatesKey, "item2", "/d2.txt");
        store.putText(BirthKey, "item1", "/b.txt");
        if (c.days)
            store.putText(AppKey, "days", c.days);
        log.clear();
        TrayApp& w = make();
        const std::vector<std::string> once = {"dates /d1.txt " + c.ahead + " 20", "dates /d2.txt " + c.ahead + " 20",
                                               "printDates", "birth /b.txt " + c.ahead, "printBirth"};
        EXPECT_EQ(log, once);
        EXPECT_EQ(w.weekDay(), QStringLiteral("Воскресенье"));

        log.clear();
        store.putText(AppKey, "days", "9");
        w.action("readProp")->trigger();
        const std::vector<std::string> again = {"dates /d1.txt 9 20", "dates /d2.txt 9 20", "printDates",
                                                "birth /b.txt 9", "printBirth"};
        EXPECT_EQ(log, again);
        log.clear();
        w.action("readProp")->trigger();
        EXPECT_TRUE(log.empty()) << "the same look-ahead again";
        app.reset();
        store = fakes::MemoryStore{};
    }
}

TEST_F(MainWindowTest, StartUpReadsOnceWhenTheStoredLookAheadIsZero)
{
    store.putText(DatesKey, "item1", "/d.txt");
    store.putText(AppKey, "days", "0");
    TrayApp& w = make();
    EXPECT_EQ(w.LookAheadDays, 0);
    EXPECT_EQ(count("dates /d.txt 0 20"), 1);
}

TEST_F(MainWindowTest, ReReadWalksBothListsInOrderAndEmptiesThePanes)
{
    store.putText(DatesKey, "item1", "/d1.txt");
    store.putText(DatesKey, "item2", "/d2.txt");
    store.putText(BirthKey, "item1", "/b1.txt");
    make();
    TfmMain& w = shown();
    log.clear();
    w.redDates()->setPlainText(QStringLiteral("old"));
    w.redBirth()->setPlainText(QStringLiteral("old"));
    fakeClock.set(FakeClock::at(2026, 12, 23, 12));

    w.action("actReadEvents")->trigger();

    const std::vector<std::string> expected = {"dates /d1.txt 20 23", "dates /d2.txt 20 23", "printDates",
                                               "birth /b1.txt 20", "printBirth"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(w.redDates()->toPlainText().isEmpty());
    EXPECT_TRUE(w.redBirth()->toPlainText().isEmpty());
}

// The scans note the files they passed over for their size; the re-read
// names them in one box once both panes are written, at every re-read.
TEST_F(MainWindowTest, FilesTheScansPassedOverAreNamedInOneBoxAfterEachReRead)
{
    store.putText(DatesKey, "item1", "/big.txt");
    store.putText(DatesKey, "item2", "/d.txt");
    store.putText(BirthKey, "item1", "/Дни рождения.txt");
    EventScanHooks hooks;
    const auto scan = [this](std::chrono::year_month_day, std::int32_t, const std::string& path) {
        log.push_back(path);
        if (path != "/d.txt")
            events::noteTooLargeFile(path);
        return true;
    };
    hooks.scanDates = scan;
    hooks.scanBirth = scan;
    // Each print logs how many boxes were shown by then.
    hooks.printDates = [this](events::EventPane&) { log.push_back("printDates " + std::to_string(recorded.shown.size())); };
    hooks.printBirth = [this](events::EventPane&) { log.push_back("printBirth " + std::to_string(recorded.shown.size())); };
    TrayApp& w = MainWindowFixture::make(hooks);
    const QString expected = QStringLiteral("Файл «/big.txt» слишком велик (больше 64 МБ или 500 000 строк): он "
                                            "пропущен\nФайл «/Дни рождения.txt» слишком велик (больше 64 МБ или "
                                            "500 000 строк): он пропущен");
    ASSERT_FALSE(recorded.shown.empty());
    for (const auto& box : recorded.shown) {
        EXPECT_EQ(box.kind, BoxRecord::Kind::Message);
        EXPECT_EQ(box.title, QStringLiteral("Зорянка"));
        EXPECT_EQ(box.text, expected);
    }
    recorded.shown.clear();
    log.clear();

    // A note left from elsewhere is not told; each re-read tells its own.
    events::noteTooLargeFile("/stale.txt");
    w.action("actReadEvents")->trigger();
    EXPECT_EQ(log,
              (std::vector<std::string>{"/big.txt", "/d.txt", "printDates 0", "/Дни рождения.txt", "printBirth 0"}));
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text, expected);
    EXPECT_TRUE(events::takeTooLargeFiles().empty());
}

TEST_F(MainWindowTest, AListValueOfAnotherTypeEndsTheReReadWithAnError)
{
    TrayApp& w = make();
    store.putText(DatesKey, "item1", "/d1.txt");
    store.put(DatesKey, "item2", {ValueType::Binary, "\x01", 0});
    log.clear();

    w.action("actReadEvents")->trigger();

    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, BoxRecord::Kind::Error);
    EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Invalid data type for 'item2'"));
    EXPECT_TRUE(log.empty());
}

TEST_F(MainWindowTest, FailingSettingsLoadStopsFormCreate)
{
    store.putText(AppKey, "NoClose", "0");
    store.put(AppKey, "days", {ValueType::WholeNumber, {}, 7});
    TrayApp& program = make();

    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text, QStringLiteral("Invalid data type for 'days'"));
    EXPECT_EQ(recorded.shown[0].title, QStringLiteral("Зорянка"));
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_EQ(program.LookAheadDays, 0);
    TfmMain& w = shown();
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Label1"));
    EXPECT_EQ(w.redDates()->toPlainText(), QStringLiteral("redDates"));
    EXPECT_EQ(w.redBirth()->toPlainText(), QStringLiteral("redBirth"));
    EXPECT_TRUE(log.empty());
}

TEST_F(MainWindowTest, IconToggleShowsAndHidesAndTheCaptionTellsTheTruth)
{
    TrayApp& w = make();
    fakes::FakeTrayIcon::last->doubleClick();
    EXPECT_TRUE(w.windowVisible());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Спрятать"));

    w.action("N14")->trigger();
    EXPECT_FALSE(w.windowVisible());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Показать"));

    w.action("N14")->trigger();
    EXPECT_TRUE(w.windowVisible());
    // The close box hides the window; the caption follows.
    EXPECT_FALSE(fmMain->close());
    EXPECT_FALSE(w.windowVisible());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Показать"));
    fakes::FakeTrayIcon::last->doubleClick();
    EXPECT_TRUE(w.windowVisible());
}

// On a StatusNotifier panel a click is the only gesture there is, and it
// toggles; on an XEmbed tray a click does nothing and a double-click, which
// comes as a press and then the double-click, toggles once.
TEST_F(MainWindowTest, ClickTogglesOnlyOnStatusNotifierPanelsAndADoubleClickTogglesOnce)
{
    struct Case {
        bool statusNotifier;
        const char* gestures; // c: a click, d: a double-click
        std::vector<bool> visibleAfter;
    } const cases[] = {
        {true, "ccc", {true, false, true}},
        {false, "cdcdc", {false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        app.reset();
        TrayApp& w = make();
        fakes::FakeTrayIcon& icon = *fakes::FakeTrayIcon::last;
        icon.statusNotifier = c.statusNotifier;
        std::vector<bool> seen;
        for (const char* g = c.gestures; *g; ++g) {
            if (*g == 'c')
                icon.click();
            else
                icon.doubleClick();
            seen.push_back(w.windowVisible());
            EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()),
                      w.windowVisible() ? QStringLiteral("Спрятать") : QStringLiteral("Показать"));
        }
        EXPECT_EQ(seen, c.visibleAfter) << c.gestures;
    }
}

using namespace std::chrono_literals;

// The panel starts after the program but within the wait: the icon docks and
// no window is ever made, not even once the wait is over.
TEST_F(MainWindowTest, ATrayThatComesWithinTheWaitGetsTheIconAndNoWindowShows)
{
    fakes::FakeTrayIcon::available = false;
    TrayApp& w = make();
    fakes::FakeTrayIcon& icon = *fakes::FakeTrayIcon::last;
    const int showsBefore = icon.shows;
    w.startInTray(200ms, 5ms);
    QTimer::singleShot(30ms, [&icon] { icon.setAvailable(true); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.shows > showsBefore; }, 1000));
    QTest::qWait(300); // past the wait
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_TRUE(icon.visible);
    EXPECT_EQ(icon.shows, showsBefore + 1);
    EXPECT_TRUE(w.hasTray());
    EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Показать"));

    // A tray that is there at once: nothing to wait for.
    app.reset();
    fakes::FakeTrayIcon::available = true;
    TrayApp& w2 = make();
    w2.startInTray(0ms, 5ms);
    QTest::qWait(30);
    EXPECT_EQ(fmMain, nullptr);
}

// No tray within the wait: the window shows so that the program can be
// reached; when the panel comes later the icon docks and that window hides
// into it, unless the user asked for the window himself (a second start).
TEST_F(MainWindowTest, WithoutATrayTheWindowShowsAndHidesIntoALateOneUnlessTheUserOpenedIt)
{
    struct Case {
        bool userOpensBeforeTheWait;
        bool userOpensAfterTheFallback;
        bool visibleOnceDocked;
    } const cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        app.reset();
        fakes::FakeTrayIcon::available = false;
        TrayApp& w = make();
        fakes::FakeTrayIcon& icon = *fakes::FakeTrayIcon::last;
        const int showsBefore = icon.shows;
        w.startInTray(100ms, 5ms, 5ms);
        if (c.userOpensBeforeTheWait) {
            w.bringToFront();
            QTest::qWait(200);
            EXPECT_FALSE(w.shownForWantOfTray());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowVisible(); }, 2000));
            EXPECT_TRUE(w.shownForWantOfTray());
            EXPECT_EQ(zor::testing::shownCaption(w.action("N14")->text()), QStringLiteral("Спрятать"));
        }
        if (c.userOpensAfterTheFallback)
            w.bringToFront();
        QTest::qWait(50); // the poll goes on after the wait
        EXPECT_TRUE(w.windowVisible());
        EXPECT_EQ(icon.shows, showsBefore);

        icon.setAvailable(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return icon.shows > showsBefore; }, 1000));
        EXPECT_TRUE(icon.visible);
        EXPECT_EQ(w.windowVisible(), c.visibleOnceDocked) << c.userOpensBeforeTheWait << c.userOpensAfterTheFallback;
        EXPECT_FALSE(w.shownForWantOfTray());
        EXPECT_TRUE(w.hasTray());
        // Docked, the close box hides the window again.
        shown();
        EXPECT_FALSE(fmMain->close());
        EXPECT_FALSE(w.windowVisible());
    }
}

// Past the wait a panel is looked for every latePoll, not every poll: a
// session that never gets one is not woken four times a second for the rest
// of its run.
TEST_F(MainWindowTest, PastTheWaitTheTrayIsLookedForLessOften)
{
    fakes::FakeTrayIcon::available = false;
    TrayApp& w = make();
    fakes::FakeTrayIcon& icon = *fakes::FakeTrayIcon::last;
    const int showsBefore = icon.shows;
    w.startInTray(0ms, 5ms, 400ms);
    EXPECT_TRUE(w.shownForWantOfTray());
    icon.setAvailable(true);
    QTest::qWait(100); // twenty polls at the first pace
    EXPECT_EQ(icon.shows, showsBefore);
    EXPECT_TRUE(w.windowVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.shows > showsBefore; }, 3000));
    EXPECT_FALSE(w.windowVisible());
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramOnlyWhenNoCloseIsClear)
{
    store.putText(AppKey, "NoClose", "0");
    TrayApp& w = make();
    QSignalSpy ending(&w, &TrayApp::ending);
    EXPECT_TRUE(shown().close());
    EXPECT_EQ(ending.count(), 1);
}

TEST_F(MainWindowTest, ExitEndsTheProgramEvenWhenTheCloseBoxHides)
{
    TrayApp& w = make();
    ASSERT_TRUE(w.trayNoClose());
    QSignalSpy ending(&w, &TrayApp::ending);
    EXPECT_FALSE(shown().close());
    EXPECT_EQ(ending.count(), 0);
    w.action("actExit")->trigger();
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(w.windowVisible());
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheWindowMinimisesInsteadOfHiding)
{
    fakes::FakeTrayIcon::available = false;
    TrayApp& w = make();
    EXPECT_FALSE(w.hasTray());
    EXPECT_FALSE(shown().close());
    EXPECT_TRUE(w.windowVisible());
    EXPECT_TRUE(fmMain->isMinimized());
}

// A program installed for the whole system reads its collections from its
// own folder and keeps the files it writes in the user's folder.
TEST_F(MainWindowTest, CollectionsComeFromTheirFolderAndOwnFilesFromAppDir)
{
    const std::filesystem::path shipped = dataDir / "shipped";
    std::filesystem::create_directory(shipped);
    std::ofstream(shipped / "Bibl.txt", std::ios::binary) << "shipped text";
    std::ofstream(dataDir / "Bibl.txt", std::ios::binary) << "not this one";
    services.collections = shipped;
    TrayApp& w = make();
    EXPECT_EQ(w.dataDir, fromPath(dataDir));
    std::ofstream(dataDir / "Birthdays.txt", std::ios::binary) << "05.11 x\r\n";
    EXPECT_EQ(fmSearch, nullptr) << "made at its first showing";
    {
        zor::testing::ModalDriver driver([](QWidget* box) { box->close(); });
        events::ui::showSearchWindow();
        EXPECT_TRUE(driver.acted());
    }
    ASSERT_NE(fmSearch, nullptr);
    EXPECT_EQ(fmSearch->searchedFile(), dataDir / "Birthdays.txt");
    w.action("actBibl")->trigger();
    ASSERT_NE(fmPrik, nullptr);
    EXPECT_EQ(fmPrik->Memo1()->toPlainText(), QStringLiteral("shipped text"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(MainWindowTest, ActionsHaveTheirCaptionsCategoriesAndShortcuts)
{
    struct Row {
        const char* name;
        const char* caption;
        const char* category;
        const char* shortcut;
    };
    const Row rows[] = {
        {"actProp", "Настройки", "Разное", "Ctrl+P"},
        {"actDates", "Даты", "Разное", ""},
        {"actBirth", "Дни рождения", "Разное", ""},
        {"actBud", "Будильники", "Записная книжка", ""},
        {"actZametki", "Заметки", "Записная книжка", ""},
        {"actBibl", "Библия программиста", "Приколы", ""},
        {"actProgAfor", "Программерские афоризмы", "Приколы", ""},
        {"actStudAnek", "Анекдоты про студентов", "Приколы", ""},
        {"actProgAnek", "Анекдоты про программистов", "Приколы", ""},
        {"actLetchAnek", "Анекдоты про лётчиков", "Приколы", ""},
        {"actHelp", "Помощь", "?", "F1"},
        {"actAbout", "О Программе", "?", "Ctrl+A"},
        {"actReadEvents", "Перечитать", "Обработка событий", "Ctrl+R"},
        {"actWeekDay", "День недели", "Обработка событий", ""},
        {"readProp", "прочитать настройки", "Обработка событий", "Ctrl+B"},
        {"actShutDown", "ShutDown", "Разное", "Ctrl+S"},
        {"actExit", "Выход", "Разное", "Alt+X"},
    };
    TrayApp& w = make();
    for (const Row& r : rows) {
        const QAction* a = w.action(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(zor::testing::shownCaption(a->text()), QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(a->property("category").toString(), QString::fromUtf8(r.category)) << r.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(r.shortcut))) << r.name;
    }
}

TEST_F(MainWindowTest, MenusListTheirEntriesInOrder)
{
    TrayApp& program = make();
    // The bar comes with the window, at its first showing.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(top->findChild<QMenuBar*>(), nullptr) << top->metaObject()->className();
    TfmMain& w = shown();
    ASSERT_EQ(w.findChildren<QMenuBar*>().size(), 1);
    w.hide();
    shown();
    EXPECT_EQ(fmMain, &w) << "made once";
    ASSERT_EQ(w.findChildren<QMenuBar*>().size(), 1);
    w.hide();
    const QList<QAction*> bar = w.menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(w.menuBar()->objectName(), QStringLiteral("MainMenu1"));
    const QStringList expected[] = {
        {QStringLiteral("Настройки"), QStringLiteral("Дни рождения"), QStringLiteral("Даты"),
         QStringLiteral("Экспорт в календарь…"), QStringLiteral("-"), QStringLiteral("Выход")},
        {QStringLiteral("Будильники"), QStringLiteral("Заметки"), QStringLiteral("Просмотреть события на сегодня")},
        {QStringLiteral("Библия программиста"), QStringLiteral("Программерские афоризмы"),
         QStringLiteral("Анекдоты про программистов"), QStringLiteral("Анекдоты про студентов"),
         QStringLiteral("Анекдоты про лётчиков")},
        {QStringLiteral("О Программе"), QStringLiteral("Помощь")},
    };
    const QString titles[] = {QStringLiteral("Разное"), QStringLiteral("Записная книжка"), QStringLiteral("Приколы"),
                              QStringLiteral("?")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zor::testing::shownCaption(bar[i]->text()), titles[i]);
        EXPECT_EQ(texts(bar[i]->menu()), expected[i]);
    }
    const QStringList popup = {QStringLiteral("Показать"), QStringLiteral("Настройки"), QStringLiteral("Дни рождения"),
                               QStringLiteral("Даты"), QStringLiteral("Будильники"), QStringLiteral("Заметки"),
                               QStringLiteral("Помощь"), QStringLiteral("О Программе"), QStringLiteral("-"),
                               QStringLiteral("Выход")};
    EXPECT_EQ(texts(program.PopupMenu1()), popup);
}

TEST_F(MainWindowTest, EveryMenuEntryHasAnAccessLetterOfItsOwnThatLeavesTheShortcutsAlone)
{
    TrayApp& program = make();
    TfmMain& w = shown();
    std::vector<std::pair<QString, QStringList>> menus{{QStringLiteral("menu bar"),
                                                        zor::testing::entryCaptions(w.menuBar()->actions())}};
    for (QAction* title : w.menuBar()->actions())
        menus.emplace_back(title->text(), zor::testing::entryCaptions(title->menu()->actions()));
    // The icon's menu with «Спрятать» and, once the window is hidden, with «Показать».
    menus.emplace_back(QStringLiteral("icon, shown"), zor::testing::entryCaptions(program.PopupMenu1()->actions()));
    w.hide();
    menus.emplace_back(QStringLiteral("icon, hidden"), zor::testing::entryCaptions(program.PopupMenu1()->actions()));
    EXPECT_NE(menus.back().second, menus[menus.size() - 2].second);
    for (const auto& [menu, captions] : menus) {
        SCOPED_TRACE(menu.toStdString());
        EXPECT_EQ(zor::testing::accessLetterFaults(captions).join(u'\n').toStdString(), "");
        for (const QString& caption : captions) {
            // Alt+X is «Выход»; on the Russian layout its key types Ч.
            EXPECT_NE(zor::testing::accessLetter(caption), QChar(u'ч')) << caption.toStdString();
            EXPECT_NE(zor::testing::accessLetter(caption), QChar(u'x')) << caption.toStdString();
        }
    }
    EXPECT_EQ(QKeySequence::mnemonic(w.menuBar()->actions().at(0)->text()), QKeySequence(Qt::ALT | QChar(u'Р').unicode()));
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommands)
{
    make();
    showActive();
    TfmMain& w = *fmMain;
    store.putText(DatesKey, "item1", "/d.txt");
    log.clear();
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(count("dates /d.txt 20 20"), 1);

    // Ctrl+B reloads the settings: a new look-ahead re-reads at once.
    store.putText(AppKey, "days", "3");
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(w.app().LookAheadDays, 3);
    EXPECT_EQ(count("dates /d.txt 3 20"), 1);

    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, BoxRecord::Kind::Message);
    EXPECT_EQ(recorded.shown[0].title, QStringLiteral("О Программе"));
    EXPECT_TRUE(recorded.shown[0].text.contains(QStringLiteral("Зорянка")));
    EXPECT_TRUE(recorded.shown[0].text.contains(QStringLiteral(ZOR_VERSION)));

    QSignalSpy ending(&w.app(), &TrayApp::ending);
    QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(ending.count(), 1);
}

TEST_F(MainWindowTest, PreferencesOpenWithoutBlocking)
{
    make();
    showActive();
    TfmMain& w = *fmMain;
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_NE(fmPref, nullptr);
    EXPECT_TRUE(fmPref->isVisible());
    EXPECT_FALSE(fmPref->isModal());
}

TEST_F(MainWindowTest, PanesTakeTheSettingsFontAndBackground)
{
    store.putText(AppKey, "FontBold", "1");
    store.putText(AppKey, "FontItalik", "1");
    store.putText(AppKey, "FontSize", "14");
    store.putText(AppKey, "Color", "clWhite");
    make();
    TfmMain& w = shown();
    for (const LinePane* pane : {w.redDates(), w.redBirth()}) {
        EXPECT_TRUE(pane->font().bold());
        EXPECT_TRUE(pane->font().italic());
        EXPECT_EQ(pane->font().pointSize(), 14);
        EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(Qt::white));
    }
}

TEST_F(MainWindowTest, ClientAreaBelowTheMenuBarIs408By454)
{
    make();
    TfmMain& w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QWidget* bar = w.menuWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(w.centralWidget()->geometry(), QRect(0, bar->height(), 408, 454));
    EXPECT_EQ(w.size(), QSize(408, 454 + bar->height()));
}

TEST_F(MainWindowTest, UpperPaneKeepsItsShareOfTheWindow)
{
    make();
    TfmMain& w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int frameExtra = w.frameGeometry().height() - w.height();
    w.resize(w.width(), 500 - frameExtra);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.frameGeometry().height(), 500);
    EXPECT_EQ(w.redDates()->height(), 200);

    // The user drags the splitter so that the upper pane is 240 high.
    const QList<int> sizes = w.Splitter1()->sizes();
    w.Splitter1()->setSizes({240, sizes[0] + sizes[1] - 240});
    w.Splitter1Moved();
    EXPECT_FLOAT_EQ(w.app().PaneRatio, 2.0f);

    w.resize(w.width(), 600 - frameExtra);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.redDates()->height(), 300);
}

// --- Ending with a note that Zam cannot take -----------------------------------

// Runs the event loop as the program does, starting with start; what the
// loop returned, or -1 when nothing ended it within a few seconds.
int runLoopUntilTheEnd(const std::function<void()>& start)
{
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    failSafe.start(5000);
    QTimer::singleShot(0, &failSafe, start);
    return QCoreApplication::exec();
}

struct EndPath {
    const char* what;
    std::function<void(TrayApp&, EndSignals&)> start;
};

class EndingWithAnUnsavableNote : public MainWindowTest, public ::testing::WithParamInterface<EndPath> {};

TEST_P(EndingWithAnUnsavableNote, EndsWithOneBoxThatNamesTheFileKeptBeside)
{
#ifdef _WIN32
    if (std::string_view(GetParam().what) == "Sigterm")
        GTEST_SKIP() << "Windows has no SIGTERM from outside: its session's end comes as a message, "
                        "which platform_windows_native_tests sends";
#endif
    std::ofstream(dataDir / "Zam", std::ios::binary) << "old";
    TrayApp& w = make();
    const std::unique_ptr<EndSignals> ends = makeEndSignals();
    w.endOn(*ends);
    shown();
    w.action("actZametki")->trigger();
    ASSERT_NE(fmZam, nullptr);
    fmZam->Memo1()->setPlainText(QStringLiteral("готово ✓"));
    std::ofstream(dataDir / "Zam", std::ios::binary) << "other's"; // changed by another program meanwhile
    recorded.shown.clear();

    EXPECT_EQ(runLoopUntilTheEnd([&] { GetParam().start(w, *ends); }), 0);

    ASSERT_EQ(recorded.shown.size(), 1u) << recorded.texts().join(u'|').toStdString();
    EXPECT_TRUE(recorded.shown[0].text.contains(QStringLiteral("«Zam.1»"))) << recorded.shown[0].text.toStdString();
    EXPECT_TRUE(recorded.shown[0].text.contains(QStringLiteral("другой программой")));
    std::ifstream beside(dataDir / "Zam.1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beside), {}), "\xEF\xBB\xBFготово ✓");
    std::ifstream zam(dataDir / "Zam", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(zam), {}), "other's");
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    ASSERT_NE(fakes::FakeTrayIcon::last, nullptr);
    EXPECT_FALSE(fakes::FakeTrayIcon::last->visible);
}

INSTANTIATE_TEST_SUITE_P(EachWay, EndingWithAnUnsavableNote,
                         ::testing::Values(EndPath{"MainMenu",
                                                   [](TrayApp& w, EndSignals&) { w.action("actExit")->trigger(); }},
                                           EndPath{"IconMenu",
                                                   [](TrayApp& w, EndSignals&) {
                                                       for (QAction* a : w.PopupMenu1()->actions())
                                                           if (a == w.action("actExit"))
                                                               a->trigger();
                                                   }},
                                           EndPath{"Sigterm", [](TrayApp&, EndSignals&) { ::raise(SIGTERM); }}),
                         [](const ::testing::TestParamInfo<EndPath>& path) { return std::string(path.param.what); });

TEST_F(MainWindowTest, SessionEndWithoutLeaveToAskKeepsTheNoteBesideSilentlyAndEnds)
{
    TrayApp& w = make();
    w.action("actZametki")->trigger();
    fmZam->Memo1()->setPlainText(QStringLiteral("сеанс ✓"));
    std::ofstream(dataDir / "Zam", std::ios::binary) << "other's"; // made by another program meanwhile
    recorded.shown.clear();

    EXPECT_EQ(runLoopUntilTheEnd([&] { w.end(false); }), 0);

    EXPECT_TRUE(recorded.shown.empty()) << recorded.texts().join(u'|').toStdString();
    std::ifstream beside(dataDir / "Zam.1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beside), {}), "\xEF\xBB\xBFсеанс ✓");
    std::ifstream zam(dataDir / "Zam", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(zam), {}), "other's");
    EXPECT_FALSE(fmZam->isVisible());
    EXPECT_FALSE(fakes::FakeTrayIcon::last->visible);
}

} // namespace
