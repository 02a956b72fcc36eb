// The re-read fills the panes from listed event files, in order and colour.

#include "platform/core/Cp1251.h"
#include "settings/ui/PrefU.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "widgets/LinePaneAccessible.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <fstream>

using namespace zor;
using apptest::AppKey;

namespace {


struct PaneLine {
    QString text;
    QColor color;
    bool operator==(const PaneLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PaneLine& l)
{
    return os << l.text.toStdString() << " in " << l.color.name().toStdString();
}

std::vector<PaneLine> lines(const LinePane* pane)
{
    std::vector<PaneLine> out;
    for (int i = 0; i < pane->lineCount(); ++i)
        out.push_back({pane->lineText(i), pane->lineColor(i)});
    return out;
}

void writeCp1251(const std::filesystem::path& path, const char* utf8)
{
    std::ofstream(path, std::ios::binary) << cp1251::fromUtf8(utf8).bytes;
}

using EventPanesTest = apptest::MainWindowFixture;

TEST_F(EventPanesTest, CtrlRListsUpcomingEventsInOrderAndColour)
{
    writeCp1251(dataDir / "dates.txt", "  25.12 Рождество\r\n"
                                       "  20.12 Сегодняшнее\r\n"
                                       "  01.01.2000 Новый год\r\n"
                                       "  15.02 Далеко\r\n");
    // A relative birthday path is read from the data folder.
    writeCp1251(dataDir / "birth.txt", "21.12.1990 Ивана\r\n"
                                       "20.12 Именины\r\n");
    store.putText(AppKey + "\\Dates", "item1", utf8Of(dataDir / "dates.txt"));
    store.putText(AppKey + "\\Birthdays", "item1", "birth.txt");
    store.putText(AppKey, "FontColor", "32768"); // green
    make();
    showActive();
    TfmMain& w = *fmMain;

    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    const std::vector<PaneLine> dates = {
        {QStringLiteral("Сегодня  Сегодняшнее"), red},
        {QStringLiteral("Через 5 дней  Рождество"), green},
        {QStringLiteral("Через 12 дней  Новый год (27-я годовщина)"), green},
    };
    const std::vector<PaneLine> birth = {
        {QStringLiteral("Сегодня  Именины"), red},
        {QStringLiteral("Завтра  Ивана (36-я годовщина)"), green},
    };
    EXPECT_EQ(lines(w.redDates()), dates); // from start-up
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(lines(w.redDates()), dates) << "round " << round;
        EXPECT_EQ(lines(w.redBirth()), birth) << "round " << round;
    }
    EXPECT_TRUE(recorded.shown.empty());
}

// The lines the scans could not read, up to a file's first empty line, are
// told under the panes and in the icon's tooltip, one line per file; a file
// read whole is not named, and nothing is told once the files are mended.
TEST_F(EventPanesTest, SkippedLinesAreToldUnderThePanesAndInTheIconsTooltip)
{
    writeCp1251(dataDir / "dates.txt", "  25.12 Рождество\r\n"
                                       "21.12 День рождения Маши\r\n"
                                       "32.01 Нет такого дня\r\n"
                                       "Праздник 01.01\r\n"
                                       "\r\n"
                                       "32.01 Ниже пустой строки\r\n");
    writeCp1251(dataDir / "good.txt", "  26.12 a\r\n");
    writeCp1251(dataDir / "birth.txt", "21.12.1990 Ивана\r\n5.11 Пети\r\n");
    store.putText(AppKey + "\\Dates", "item1", utf8Of(dataDir / "dates.txt"));
    store.putText(AppKey + "\\Dates", "item2", utf8Of(dataDir / "good.txt"));
    store.putText(AppKey + "\\Birthdays", "item1", "birth.txt");
    make();
    showActive();
    TfmMain& w = *fmMain;

    const QString told = QStringLiteral("В файле «dates.txt» не прочитано строк: 2 — откройте его в «Разное → Даты»\n"
                                        "В файле «birth.txt» не прочитано строк: 1 — откройте его в «Разное → Дни "
                                        "рождения»");
    EXPECT_EQ(w.lblSkippedLines()->text(), told);
    EXPECT_TRUE(w.lblSkippedLines()->isVisible());
    EXPECT_EQ(fakes::FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка\n") + told);
    EXPECT_EQ(lines(w.redDates()).at(0).text, QStringLiteral("Завтра  День рождения Маши"));
    // Read by a screen reader and reached by Tab.
    EXPECT_FALSE(w.lblSkippedLines()->accessibleName().isEmpty());
    EXPECT_TRUE(w.lblSkippedLines()->focusPolicy() & Qt::TabFocus);

    writeCp1251(dataDir / "dates.txt", "  25.12 Рождество\r\n\r\n32.01 Ниже пустой строки\r\n");
    writeCp1251(dataDir / "birth.txt", "21.12.1990 Ивана\r\n");
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(w.lblSkippedLines()->isVisible());
    EXPECT_EQ(fakes::FakeTrayIcon::last->toolTip, QStringLiteral("Зорянка"));
}

TEST_F(EventPanesTest, NameDaysLeaveTheBirthdayPaneWhenNoImenIsSet)
{
    writeCp1251(dataDir / "birth.txt", "21.12.1990 Ивана\r\n20.12 Именины\r\n");
    store.putText(AppKey + "\\Birthdays", "item1", utf8Of(dataDir / "birth.txt"));
    store.putText(AppKey, "NoImen", "1");
    make();
    ASSERT_EQ(lines(shown().redBirth()).size(), 1u);
    EXPECT_EQ(lines(fmMain->redBirth())[0].text, QStringLiteral("Завтра  Ивана (36-я годовщина)"));
}

TEST_F(EventPanesTest, FontColourChosenInThePreferencesColoursTheOrdinaryLines)
{
    writeCp1251(dataDir / "dates.txt", "  20.12 Сегодняшнее\r\n"
                                       "  25.12 Рождество\r\n");
    store.putText(AppKey + "\\Dates", "item1", utf8Of(dataDir / "dates.txt"));
    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard(dialogs);
    dialogs.fontAnswers.push_back(Dialogs::FontChoice{QFont(QStringLiteral("Liberation Serif"), 12), QColor(0, 0, 255)});
    make();
    showActive();
    TfmMain& w = *fmMain;

    w.action("actProp")->trigger();
    ASSERT_NE(fmPref, nullptr);
    fmPref->findChild<QPushButton*>(QStringLiteral("btnFont"))->click();
    ASSERT_EQ(dialogs.fontColorInitial.size(), 1u);
    EXPECT_EQ(dialogs.fontColorInitial[0], QColor(0, 0, 0)); // nothing stored: black
    fmPref->findChild<QPushButton*>(QStringLiteral("btnApply"))->click();

    // Blue is 00FF0000 in the stored colour form, written as a decimal number.
    const auto stored = store.value(AppKey, "FontColor");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data, "16711680");
    const std::vector<PaneLine> dates = {
        {QStringLiteral("Сегодня  Сегодняшнее"), QColor(255, 0, 0)},
        {QStringLiteral("Через 5 дней  Рождество"), QColor(0, 0, 255)},
    };
    EXPECT_EQ(lines(w.redDates()), dates);
    EXPECT_TRUE(recorded.shown.empty());
}

// A relative date-event path names a file in the data folder from the
// first read on, once a birthday file is listed, wherever the program started.
TEST_F(EventPanesTest, RelativeDatePathIsReadFromTheProgramFolderAtStartUp)
{
    writeCp1251(dataDir / "dates.txt", "  21.12 Солнцестояние\r\n");
    writeCp1251(dataDir / "birth.txt", "22.12 Ивана\r\n");
    test::TempDir elsewhere("zor-start-dir");
    writeCp1251(elsewhere / "dates.txt", "  23.12 Не отсюда\r\n");
    store.putText(AppKey + "\\Dates", "item1", "dates.txt");
    store.putText(AppKey + "\\Birthdays", "item1", "birth.txt");
    test::CurrentDir started(elsewhere.path());
    ASSERT_TRUE(started.ok());

    make();
    TfmMain& w = shown();
    EXPECT_EQ(w.redDates()->toPlainText(), QStringLiteral("Завтра  Солнцестояние"));
    EXPECT_EQ(w.redBirth()->toPlainText(), QStringLiteral("Через 2 дня  Ивана"));
    w.action("actReadEvents")->trigger();
    EXPECT_EQ(w.redDates()->toPlainText(), QStringLiteral("Завтра  Солнцестояние"));
}

// After a re-read both panes show their first line, also when they were
// scrolled down before it.
TEST_F(EventPanesTest, ReReadLeavesBothPanesAtTheirFirstLine)
{
    std::string dates;
    std::string birth;
    for (int i = 0; i < 150; ++i) {
        dates += "  " + std::string(i % 2 ? "20" : "25") + ".12 Событие " + std::to_string(i) + "\r\n";
        birth += std::string(i % 2 ? "20" : "22") + ".12 Человек " + std::to_string(i) + "\r\n";
    }
    writeCp1251(dataDir / "dates.txt", dates.c_str());
    writeCp1251(dataDir / "birth.txt", birth.c_str());
    store.putText(AppKey + "\\Dates", "item1", utf8Of(dataDir / "dates.txt"));
    store.putText(AppKey + "\\Birthdays", "item1", utf8Of(dataDir / "birth.txt"));
    make();
    showActive();
    TfmMain& w = *fmMain;

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "from start-up" : "after Ctrl+R, scrolled down before");
        if (round == 1) {
            for (LinePane* pane : {w.redDates(), w.redBirth()}) {
                pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 2);
                ASSERT_GT(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->minimum());
            }
            QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        }
        for (LinePane* pane : {w.redDates(), w.redBirth()}) {
            const QScrollBar* bar = pane->verticalScrollBar();
            ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > bar->minimum() + 100; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(bar->value(), bar->minimum());
            EXPECT_EQ(pane->lineAt(QPoint(2, 2)), 0);
            EXPECT_TRUE(pane->lineText(0).startsWith(QStringLiteral("Сегодня")));
        }
    }
}

// The panes as a keyboard and a screen reader meet them in the window: Tab
// reaches both and goes on, each is a text named for what it lists, and in a
// pane the caret moves while Ctrl+A stays the window's «О Программе».
TEST_F(EventPanesTest, ThePanesAreNamedTextsThatTabReachesAndLeaves)
{
    installLinePaneAccessibility();
    writeCp1251(dataDir / "dates.txt", "  20.12 Сегодняшнее\r\n  25.12 Рождество\r\n");
    store.putText(AppKey + "\\Dates", "item1", utf8Of(dataDir / "dates.txt"));
    make();
    showActive();
    TfmMain& w = *fmMain;

    w.redDates()->setFocus();
    const zor::testing::TabWalk walk = zor::testing::walkTab(&w);
    EXPECT_TRUE(walk.stops.contains(w.redDates()));
    EXPECT_TRUE(walk.stops.contains(w.redBirth()));
    EXPECT_FALSE(walk.neededCtrlTab.contains(w.redDates()));
    EXPECT_FALSE(walk.neededCtrlTab.contains(w.redBirth()));
    EXPECT_NE(walk.stuckAt, w.redDates());
    EXPECT_NE(walk.stuckAt, w.redBirth());
    for (const QString& fault : zor::testing::silentControls(&w))
        EXPECT_FALSE(fault.startsWith(QStringLiteral("red"))) << fault.toStdString();

    const std::vector<std::pair<LinePane*, QString>> panes = {{w.redDates(), QStringLiteral("События")},
                                                               {w.redBirth(), QStringLiteral("Дни рождения")}};
    for (const auto& [pane, name] : panes) {
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(pane);
        ASSERT_NE(a11y, nullptr);
        EXPECT_EQ(a11y->role(), QAccessible::EditableText);
        EXPECT_EQ(a11y->text(QAccessible::Name), name);
        ASSERT_NE(a11y->textInterface(), nullptr);
        EXPECT_EQ(a11y->textInterface()->text(0, -1), pane->toPlainText());
    }

    w.redDates()->setFocus();
    QTest::keyClick(w.redDates(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(w.redDates()->selectedText(), QStringLiteral("Сегодня  Сегодняшнее"));
    QTest::keyClick(w.redDates(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].title, QStringLiteral("О Программе"));
    EXPECT_EQ(w.redDates()->selectedText(), QStringLiteral("Сегодня  Сегодняшнее"));
}

} // namespace
