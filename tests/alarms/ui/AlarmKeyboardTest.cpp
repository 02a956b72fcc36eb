// The alarm windows with the keyboard alone and through a screen reader's
// eyes: where Tab goes, what the grid's keys do, the editor's focus and its
// time boxes, and the names every control is read out by.
#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudEdtU.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/MissedU.h"
#include "alarms/ui/TodayEventsU.h"
#include "platform/core/Cp1251.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/OddFiles.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zor;
using fakes::FakeClock;
using zor::testing::focusIn;

namespace {

std::string alarm(const std::string& timeDays, const std::string& msg)
{
    return alarms::encodeAlarm({timeDays, cp1251::fromUtf8(msg).bytes, "", "", false});
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << w->objectName();
    return out;
}

class AlarmKeyboard : public ::testing::Test {
protected:
    AlarmKeyboard() { test::writeAll(alarms::alarmFilePath(dir.path()), alarm("06:00:00  0", "а") + alarm("07:00:00  0", "б")); }
    ~AlarmKeyboard() override
    {
        delete fmBud; // the editor with it
        std::filesystem::current_path(startDir);
    }

    TfmBud& openList()
    {
        if (!fmBud)
            new TfmBud(dir.path(), nullptr);
        fmBud->show();
        fmBud->StringGrid1()->setFocus(Qt::OtherFocusReason);
        return *fmBud;
    }
    static void press(Qt::Key key) { QTest::keyClick(fmBud->StringGrid1(), key); }
    template <class W>
    static W* editor(const char* name)
    {
        return fmBudEdt->findChild<W*>(QString::fromLatin1(name));
    }
    static QLineEdit* timeEdit(const char* name) { return editor<QComboBox>(name)->lineEdit(); }
    std::string fileBytes() const { return test::readAll(alarms::alarmFilePath(dir.path())); }

    std::filesystem::path startDir = std::filesystem::current_path();
    test::TempDir dir;
    fakes::RecordingBoxes boxes;
    ScopedInstall<Boxes> boxesGuard{boxes};
    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard{dialogs};
    FakeClock fakeClock{FakeClock::at(2026, 12, 20, 10, 0, 0)};
    ScopedInstall<Clock> clockGuard{fakeClock};
};

} // namespace

// Walks the window from where its focus is: every tabbable control reached
// in the order given, Tab alone leaving each, and every control named.
void expectWalkAndNames(QWidget* window, const std::vector<const char*>& order)
{
    SCOPED_TRACE(window->objectName().toStdString());
    const zor::testing::TabWalk walk = zor::testing::walkTab(window);
    EXPECT_TRUE(walk.closed) << "stuck at " << (walk.stuckAt ? walk.stuckAt->objectName().toStdString() : "none");
    EXPECT_TRUE(walk.neededCtrlTab.isEmpty()) << names(walk.neededCtrlTab).join(u' ').toStdString();
    const QStringList reached = names(walk.stops);
    QStringList expected;
    for (const char* name : order)
        expected << QString::fromLatin1(name);
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(walk.stops.size(), zor::testing::tabbableControls(window).size());
    EXPECT_EQ(zor::testing::silentControls(window), QStringList());
    EXPECT_EQ(zor::testing::accessLetterFaults(zor::testing::controlCaptions(window)), QStringList());
}

TEST_F(AlarmKeyboard, TabWalksEachWindowInLayoutOrderAndEveryControlHasAName)
{
    openList();
    expectWalkAndNames(fmBud, {"StringGrid1", "btnAdd", "btnEdt", "btnDel", "btnClose"});
    // Shift+Tab leaves the grid too, backwards.
    QTest::keyClick(fmBud->StringGrid1(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusIn(fmBud), fmBud->findChild<QPushButton*>(QStringLiteral("btnClose")));

    fmBud->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    // The fields that only a ticked box enables join the walk.
    editor<QCheckBox>("cbxRun")->setChecked(true);
    editor<QCheckBox>("cbxSound")->setChecked(true);
    expectWalkAndNames(fmBudEdt, {"cbxHours", "cbxMin", "cbxSec", "cbxShutDown", "cbxMessage", "edtMsg", "cbxRun",
                                  "edtRun", "btnBrowseRun", "cbxSound", "edtWav", "btnBrowseWav", "btnOk",
                                  "btnCancel", "chklstWeekdays", "btnEveryDay"});

    TfrmTodayEvents today(nullptr);
    today.listToday(dir.path());
    today.show();
    today.StringGrid1()->setFocus(Qt::OtherFocusReason);
    // The grid is the window's one control: Tab leaves it only to come back,
    // without moving in it.
    QTableWidget* todayGrid = today.StringGrid1();
    todayGrid->setCurrentCell(0, 0);
    QTest::keyClick(todayGrid, Qt::Key_Tab);
    EXPECT_EQ(todayGrid->currentColumn(), 0);
    EXPECT_EQ(zor::testing::tabbableControls(&today), QList<QWidget*>{todayGrid});
    EXPECT_EQ(zor::testing::silentControls(&today), QStringList());

    TfmMissed missed(nullptr);
    missed.showMissed({{FakeClock::at(2026, 12, 20, 6, 0, 0), {"06:00:00  6", "", "", "", false}}});
    missed.StringGrid1()->setFocus(Qt::OtherFocusReason);
    expectWalkAndNames(&missed, {"StringGrid1", "btnClose"});
}

TEST_F(AlarmKeyboard, TheTimeBoxesAreReadOutByTheirLabels)
{
    openList();
    fmBud->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    const std::pair<const char*, const char*> timeBoxes[] = {{"cbxHours", "Час"}, {"cbxMin", "Минута"}, {"cbxSec", "Секунда"}};
    for (const auto& [name, label] : timeBoxes) {
        SCOPED_TRACE(name);
        QComboBox* box = editor<QComboBox>(name);
        box->setCurrentText(QStringLiteral("07"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(label));
        EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("07"));
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
    }
}

TEST_F(AlarmKeyboard, TheGridsKeysOpenAddAndDeleteAsTheButtonsDo)
{
    TfmBud& list = openList();
    list.selectRow(2);
    press(Qt::Key_Return);
    ASSERT_TRUE(fmBudEdt && fmBudEdt->isVisible());
    EXPECT_EQ(fmBudEdt->windowTitle(), QStringLiteral("Правка будильника"));
    EXPECT_EQ(fmBudEdt->TargetRow, 2);
    EXPECT_EQ(timeEdit("cbxHours")->text(), QStringLiteral("07"));
    // While the editor is open the grid's keys do nothing, as the buttons.
    press(Qt::Key_Delete);
    EXPECT_TRUE(boxes.shown.empty());
    fmBudEdt->hide();

    press(Qt::Key_Insert);
    ASSERT_TRUE(fmBudEdt->isVisible());
    EXPECT_EQ(fmBudEdt->windowTitle(), QStringLiteral("Добавление будильника"));
    EXPECT_EQ(fmBudEdt->TargetRow, -1);
    fmBudEdt->hide();

    list.selectRow(1);
    boxes.answers.push_back(Answer::Yes);
    press(Qt::Key_Delete);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Вы действительно хотите удалить этот элемент?")});
    EXPECT_EQ(fileBytes(), alarm("07:00:00  0", "б"));

    // F2 on the empty last row answers as Edit does.
    list.selectRow(list.RowCount() - 1);
    press(Qt::Key_F2);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Выберите существующий будильник!"));
    EXPECT_FALSE(fmBudEdt->isVisible());
}

TEST_F(AlarmKeyboard, EveryShowingOfTheListStartsInTheGrid)
{
    if (!fmBud)
        new TfmBud(dir.path(), nullptr);
    fmBud->show();
    EXPECT_EQ(focusIn(fmBud), fmBud->StringGrid1());
    fmBud->findChild<QPushButton*>(QStringLiteral("btnClose"))->setFocus();
    fmBud->hide();
    fmBud->show();
    EXPECT_EQ(focusIn(fmBud), fmBud->StringGrid1());
}

TEST_F(AlarmKeyboard, TheFirstDownInAGridWithoutACurrentRowMakesTheFirstRowCurrent)
{
    TfmBud& list = openList();
    list.StringGrid1()->setCurrentCell(-1, -1);
    ASSERT_EQ(list.Row(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(list.StringGrid1()->selectionModel()->selectedRows().size(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(list.Row(), 2);
}

TEST_F(AlarmKeyboard, EveryShowingOfTheEditorStartsAtTheHourReadyToBeTyped)
{
    openList();
    fmBud->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    editor<QPushButton>("btnOk")->setFocus(Qt::TabFocusReason);
    editor<QPushButton>("btnCancel")->click();
    fmBud->selectRow(1);
    fmBud->findChild<QPushButton*>(QStringLiteral("btnEdt"))->click();
    ASSERT_TRUE(fmBudEdt->isVisible());
    EXPECT_EQ(focusIn(fmBudEdt), editor<QComboBox>("cbxHours"));
    EXPECT_EQ(timeEdit("cbxHours")->selectedText(), QStringLiteral("06"));
}

TEST_F(AlarmKeyboard, ATypedTimeReplacesTheBoxesTextHoweverTheBoxIsReached)
{
    openList();
    fmBud->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    // Focus events, which the boxes answer, come to an active window only.
    fmBudEdt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fmBudEdt));
    QLineEdit* hours = timeEdit("cbxHours");
    QTest::keyClicks(focusIn(fmBudEdt), QStringLiteral("09"));
    EXPECT_EQ(hours->text(), QStringLiteral("09")) << "reached by the showing";

    QTest::keyClick(focusIn(fmBudEdt), Qt::Key_Tab);
    ASSERT_EQ(focusIn(fmBudEdt), editor<QComboBox>("cbxMin"));
    QTest::keyClicks(focusIn(fmBudEdt), QStringLiteral("30"));
    EXPECT_EQ(timeEdit("cbxMin")->text(), QStringLiteral("30")) << "reached by Tab";

    QLineEdit* seconds = timeEdit("cbxSec");
    QTest::mouseClick(seconds, Qt::LeftButton, {}, seconds->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return seconds->selectedText() == QStringLiteral("00"); }, 1000));
    QTest::keyClicks(focusIn(fmBudEdt), QStringLiteral("15"));
    EXPECT_EQ(seconds->text(), QStringLiteral("15")) << "reached by a click";

    editor<QListWidget>("chklstWeekdays")->item(6)->setCheckState(Qt::Checked);
    editor<QLineEdit>("edtMsg")->setText(QStringLiteral("чай"));
    QTest::keyClick(focusIn(fmBudEdt), Qt::Key_Return);
    EXPECT_FALSE(fmBudEdt->isVisible());
    ASSERT_EQ(fmBud->RowCount(), 5);
    EXPECT_EQ(fmBud->rowCells(3)[0], "09:30:15  6");
    const std::vector<alarms::AlarmRecord> saved = alarms::LoadAlarms(dir.path());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].TimeDays, "09:30:15  6");
}

TEST_F(AlarmKeyboard, OkAsksForTheMessageItIsToShowAndSavesNothing)
{
    openList();
    fmBud->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    editor<QListWidget>("chklstWeekdays")->item(0)->setCheckState(Qt::Checked);
    for (const QString& text : {QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(text.toStdString());
        boxes.shown.clear();
        editor<QLineEdit>("edtMsg")->setText(text);
        editor<QPushButton>("btnOk")->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Введите текст сообщения.")});
        EXPECT_TRUE(fmBudEdt->isVisible());
        EXPECT_EQ(focusIn(fmBudEdt), editor<QLineEdit>("edtMsg"));
        EXPECT_EQ(fmBud->RowCount(), 4);
        EXPECT_EQ(fileBytes(), alarm("06:00:00  0", "а") + alarm("07:00:00  0", "б"));
    }
    // Without a message to show none is needed.
    editor<QCheckBox>("cbxMessage")->setChecked(false);
    editor<QCheckBox>("cbxSound")->setChecked(true);
    editor<QLineEdit>("edtWav")->setText(QStringLiteral("/tmp/ring.wav"));
    boxes.shown.clear();
    editor<QPushButton>("btnOk")->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(fmBud->RowCount(), 5);
}
