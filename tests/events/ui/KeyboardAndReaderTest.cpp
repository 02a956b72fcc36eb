#include "EventUiFixture.h"

#include "events/ui/SearchU.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SystemFonts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace zor::eventsui {
namespace {

using zor::testing::walkTab;

// The control a focus stop belongs to (an editable list for its line edit).
QString controlName(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (parent && (w->focusProxy() == parent || parent->focusProxy() == w))
        return parent->objectName();
    return w->objectName();
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << controlName(w);
    return out;
}

// The buttons of the window whose caption has no access letter, or one
// that another button of the window has too.
QStringList accessLetterFaults(QWidget* window)
{
    QStringList faults;
    QHash<QChar, QString> taken;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || b->window() != window)
            continue;
        const qsizetype amp = b->text().indexOf(u'&');
        if (amp < 0 || amp + 1 >= b->text().size()) {
            faults << b->objectName() + ": no letter";
            continue;
        }
        const QChar letter = b->text().at(amp + 1).toLower();
        if (taken.contains(letter))
            faults << b->objectName() + ": the letter of " + taken[letter];
        taken.insert(letter, b->objectName());
    }
    return faults;
}

class KeyboardAndReader : public EventUiTest {
protected:
    KeyboardAndReader()
    {
        store.putText(DatesKey, "item1", dates);
        store.putText(BirthKey, "item1", births);
    }

    // Walks the window, active as the user's, from its first control: the
    // stops in order, every control reached, named and with its letter.
    void expectWalk(QWidget* window, const QStringList& order)
    {
        SCOPED_TRACE(window->objectName().toStdString());
        activate(window);
        window->findChild<QWidget*>(order.first())->setFocus();
        const zor::testing::TabWalk walk = walkTab(window);
        EXPECT_TRUE(walk.closed);
        EXPECT_EQ(names(walk.stops), order);
        QStringList reachable = names(zor::testing::tabbableControls(window));
        QStringList reached = names(walk.stops);
        std::sort(reachable.begin(), reachable.end());
        std::sort(reached.begin(), reached.end());
        EXPECT_EQ(reached, reachable);
        EXPECT_EQ(zor::testing::silentControls(window), QStringList{});
        EXPECT_EQ(accessLetterFaults(window), QStringList{});
    }

    // Focus moves within the active window only (radio buttons pass it on by
    // the application's focus).
    static void activate(QWidget* window)
    {
        // An activation still on its way (the window that opened this one)
        // arrives first.
        QCoreApplication::processEvents();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    }

    const std::string dates = writeLines("d.txt", {"  08.03 Праздник", "Вс08.08 Праздник", "без даты"});
    const std::string births = writeLines("b.txt", {"05.11 Маши", "15.03.1980 Пети", "01.12 Оли"});
};

TEST_F(KeyboardAndReader, EveryWindowIsWalkedInLayoutOrderAndEveryControlIsNamed)
{
    files->show();
    expectWalk(files.get(), {"strgrdFiles", "spdbtnAdd", "spdbtnDel", "SpeedButton1", "btnClose"});
    files->hide();

    TfmDatBirth& list = openList(dates, true);
    expectWalk(&list, {"lstLines", "btnAdd", "btnEdt", "btnDel", "btnClose"});
    list.btnAdd()->click();
    expectWalk(fmDatEdt, {"memEvent", "rbtnFixed", "dtmPikc", "chbxYear", "btnOk", "btnCancel"});
    // The other kind of date chosen with the keyboard: the arrow moves to it.
    fmDatEdt->rbtnFixed()->setFocus();
    QTest::keyClick(fmDatEdt->rbtnFixed(), Qt::Key_Right);
    ASSERT_TRUE(fmDatEdt->rbtnPlav()->isChecked());
    expectWalk(fmDatEdt, {"memEvent", "chbxYear", "rbtnPlav", "cbxMonth", "cbxWeek", "cbxWeekDay", "btnOk",
                          "btnCancel"});
    EXPECT_FALSE(fmDatEdt->rbtnFixed()->focusPolicy() & Qt::TabFocus); // the arrows reach it
    fmDatEdt->btnCancel()->click();
    list.hide();

    openList(births, false);
    expectWalk(&list, {"lstLines", "btnAdd", "btnImport", "btnEdt", "btnDel", "btnSearch", "btnClose"});
    list.btnAdd()->click();
    expectWalk(fmBirthEdt, {"memEvent", "dtmPikc", "chbxYear", "btnOk", "btnCancel"});
    fmBirthEdt->btnCancel()->click();

    TfmSearch search(folder, nullptr);
    search.show();
    expectWalk(&search, {"Edit1", "Button1", "ListBox1", "Button2"});
}

TEST_F(KeyboardAndReader, TheFileListOpensAddsAndRemovesByEnterInsertAndDelete)
{
    files->DatesMode = false;
    files->show();
    QTableWidget* grid = files->strgrdFiles();
    fakeDialogs.openAnswers = {QString::fromStdString(dates)};
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(files->listedPaths(), (std::vector<std::string>{births, dates}));

    grid->setCurrentCell(1, 0);
    QString opened;
    zor::testing::ModalDriver driver([&](QWidget* w) {
        opened = w->objectName();
        w->close();
    });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(opened, "TfmDatBirth");
    EXPECT_EQ(files->CurFile, QString::fromStdString(dates));

    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(files->listedPaths(), std::vector<std::string>{births});
    EXPECT_TRUE(files->isVisible());
}

TEST_F(KeyboardAndReader, TheEventListSelectsItsFirstLineOnDownAndOpensAddsAndDeletesByKeys)
{
    TfmDatBirth& list = openList(births, false);
    QListView* lines = list.lstLines();
    const auto focusOn = [lines](int row) {
        lines->selectionModel()->setCurrentIndex(lines->model()->index(row, 0), QItemSelectionModel::NoUpdate);
    };
    // Focus makes the first line current without selecting it.
    focusOn(0);
    QTest::keyClick(lines, Qt::Key_Down);
    EXPECT_EQ(selectedLine(), 0);
    QTest::keyClick(lines, Qt::Key_Down);
    EXPECT_EQ(selectedLine(), 1);

    QTest::keyClick(lines, Qt::Key_Return);
    ASSERT_TRUE(fmBirthEdt && fmBirthEdt->isVisible());
    EXPECT_EQ(fmBirthEdt->windowTitle(), "Править день рождения");
    EXPECT_EQ(fmBirthEdt->EditIndex, 1);
    EXPECT_EQ(fmBirthEdt->memEvent()->toPlainText(), "Маши");
    fmBirthEdt->btnCancel()->click();

    QTest::keyClick(lines, Qt::Key_Insert);
    ASSERT_TRUE(fmBirthEdt->isVisible());
    EXPECT_EQ(fmBirthEdt->windowTitle(), "Добавить день рождения");
    EXPECT_EQ(fmBirthEdt->EditIndex, -1);
    fmBirthEdt->btnCancel()->click();
    list.FormActivate();

    // Delete takes the line the focus stands on.
    focusOn(0);
    recorded.answers = {Answer::Yes};
    QTest::keyClick(lines, Qt::Key_Delete);
    EXPECT_EQ(boxTexts(), QStringList{"Вы действительно хотите удалить этот элемент?"});
    EXPECT_EQ(readBytes(births), crlf({"05.11 Маши", "01.12 Оли"}));
}

TEST_F(KeyboardAndReader, EachEditorStartsAtItsFirstFieldAtEveryShowing)
{
    for (const bool datesMode : {true, false}) {
        SCOPED_TRACE(datesMode ? "date editor" : "birthday editor");
        TfmDatBirth& list = openList(datesMode ? dates : births, datesMode);
        list.btnAdd()->click();
        EventEditor* editor = datesMode ? static_cast<EventEditor*>(fmDatEdt) : fmBirthEdt;
        QWidget* first = datesMode ? static_cast<QWidget*>(fmDatEdt->memEvent()) : fmBirthEdt->memEvent();
        QWidget* ok = datesMode ? static_cast<QWidget*>(fmDatEdt->btnOk()) : fmBirthEdt->btnOk();
        EXPECT_EQ(editor->focusWidget(), first);
        ok->setFocus();
        editor->hide();
        list.btnEdt()->click();
        EXPECT_EQ(editor->focusWidget(), first);
        editor->hide();
        list.hide();
    }
}

TEST_F(KeyboardAndReader, TheLinesHaveTheFocusAtEveryShowingAndBackFromAnEditor)
{
    TfmDatBirth& list = openList(births, false);
    EXPECT_EQ(list.focusWidget(), list.lstLines());
    // The list is disabled while the editor is open, so the focus moved on.
    list.btnAdd()->click();
    ASSERT_TRUE(fmBirthEdt->isVisible());
    fmBirthEdt->btnCancel()->click();
    list.FormActivate();
    EXPECT_EQ(list.focusWidget(), list.lstLines());

    list.btnClose()->setFocus();
    list.hide();
    TfmDatBirth& again = openList(births, false);
    activate(&again);
    EXPECT_EQ(again.focusWidget(), again.lstLines());
    // Nor does a reload on coming back from another window take it away.
    again.FormActivate();
    EXPECT_EQ(again.focusWidget(), again.lstLines());
}

TEST_F(KeyboardAndReader, TheDateKindsAreRadioButtonsOfOneGroup)
{
    openList(dates, true).btnAdd()->click();
    activate(fmDatEdt);
    QRadioButton* fixed = fmDatEdt->rbtnFixed();
    QRadioButton* floating = fmDatEdt->rbtnPlav();
    for (QRadioButton* b : {fixed, floating})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->role(), QAccessible::RadioButton) << b->objectName().toStdString();
    // The arrow keys move between them and choose, as in any group of radios.
    fixed->setFocus();
    QTest::keyClick(fixed, Qt::Key_Right);
    EXPECT_TRUE(floating->isChecked());
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_TRUE(fmDatEdt->cbxMonth()->isEnabled());
    EXPECT_FALSE(fmDatEdt->dtmPikc()->isEnabled());
}

TEST_F(KeyboardAndReader, AMarkedLineTellsItsProblemToAScreenReader)
{
    TfmDatBirth& list = openList(dates, true);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list.lstLines());
    ASSERT_EQ(view->childCount(), 3);
    QStringList descriptions;
    for (int i = 0; i < view->childCount(); ++i) {
        descriptions << view->child(i)->text(QAccessible::Description);
        EXPECT_EQ(descriptions.last(), lineTip(i));
    }
    descriptions.removeAll(QString());
    ASSERT_EQ(descriptions.size(), 1);
    EXPECT_TRUE(descriptions.first().startsWith("Эту строку программа не читает")) << descriptions.first().toStdString();
}

TEST_F(KeyboardAndReader, CaptionsAndPromptsShowWhole)
{
    if (!testing::systemListsFonts())
        GTEST_SKIP() << testing::NoFontsReason;
    TfmDatBirth& list = openList(dates, true);
    list.btnAdd()->click();
    for (QComboBox* box : {fmDatEdt->cbxMonth(), fmDatEdt->cbxWeek(), fmDatEdt->cbxWeekDay()})
        EXPECT_GE(box->lineEdit()->width(), box->fontMetrics().horizontalAdvance(box->currentText()))
            << box->currentText().toStdString();
    fmDatEdt->hide();
    list.hide();
    openList(births, false).btnAdd()->click();

    for (QWidget* editor : {static_cast<QWidget*>(fmDatEdt), static_cast<QWidget*>(fmBirthEdt)}) {
        for (QWidget* w : editor->findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                const QString shown = QString(b->text()).remove(u'&');
                EXPECT_LE(b->fontMetrics().horizontalAdvance(shown) + 12, b->width()) << shown.toStdString();
            }
        }
    }
    // A caption in a bold title font, beside the window's icon and close box.
    QFont title = QApplication::font();
    title.setBold(true);
    const struct {
        QWidget* editor;
        const char* caption;
    } captions[] = {{fmDatEdt, "Добавить событие"},
                    {fmDatEdt, "Править событие"},
                    {fmBirthEdt, "Добавить день рождения"},
                    {fmBirthEdt, "Править день рождения"}};
    for (const auto& c : captions)
        EXPECT_LE(QFontMetrics(title).horizontalAdvance(c.caption) + 100, c.editor->width()) << c.caption;
}

} // namespace
} // namespace zor::eventsui
