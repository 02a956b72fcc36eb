#include "EventUiFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zor::eventsui {
namespace {

class BirthEditor : public EventUiTest {
protected:
    TfmBirthEdt& add()
    {
        fmDatBirth->btnAdd()->click();
        return *fmBirthEdt;
    }
    TfmBirthEdt& change(int row)
    {
        fmDatBirth->lstLines()->setCurrentRow(row);
        fmDatBirth->btnEdt()->click();
        return *fmBirthEdt;
    }
};

TEST_F(BirthEditor, NewEntriesWriteTheExactBytesAtOnce)
{
    const std::string f = writeLines("b.txt", {});
    openList(f, false);
    TfmBirthEdt& e = add();
    EXPECT_EQ(e.windowTitle(), "Добавить день рождения");
    EXPECT_EQ(e.size(), QSize(207, 192));
    EXPECT_EQ(e.dtmPikc()->date(), QDate(2026, 12, 20));
    EXPECT_TRUE(e.chbxYear()->isChecked());
    EXPECT_EQ(e.dtmPikc()->displayFormat(), "dd.MM.yyyy");
    EXPECT_TRUE(e.dtmPikc()->calendarPopup());
    e.dtmPikc()->setDate(QDate(1975, 11, 5));
    e.memEvent()->setPlainText("Маши");
    e.btnOk()->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(readBytes(f), cp("05.11.1975 Маши\r\n"));

    add();
    EXPECT_TRUE(e.memEvent()->toPlainText().isEmpty());
    e.dtmPikc()->setDate(QDate(1975, 11, 5));
    e.chbxYear()->click();
    EXPECT_EQ(e.dtmPikc()->displayFormat(), "dd.MM");
    EXPECT_EQ(e.dtmPikc()->date().year(), 1975); // the date keeps its year
    e.memEvent()->setPlainText("Маши");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), cp("05.11.1975 Маши\r\n05.11 Маши\r\n"));

    fmDatBirth->FormActivate();
    EXPECT_EQ(shownLines(), (QStringList{"05.11 Маши", "05.11.1975 Маши"}));
}

TEST_F(BirthEditor, ChangingALineReadsItBackAndOkWithoutChangesWritesItAgain)
{
    const std::string f = writeLines("b.txt", {"05.11 Маши", "05.11.1975 Ивана"});
    openList(f, false);
    TfmBirthEdt& e = change(1);
    EXPECT_EQ(e.windowTitle(), "Править день рождения");
    EXPECT_TRUE(e.chbxYear()->isChecked());
    EXPECT_EQ(e.dtmPikc()->date(), QDate(1975, 11, 5));
    EXPECT_EQ(e.memEvent()->toPlainText(), "Ивана");
    e.btnOk()->click();
    e.hide();
    change(0);
    EXPECT_FALSE(e.chbxYear()->isChecked());
    EXPECT_EQ(e.dtmPikc()->displayFormat(), "dd.MM");
    EXPECT_EQ(e.dtmPikc()->date(), QDate(2026, 11, 5));
    EXPECT_EQ(e.memEvent()->toPlainText(), "Маши");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"05.11 Маши", "05.11.1975 Ивана"}));
}

TEST_F(BirthEditor, ChangeWithNoLineSelectedAppends)
{
    const std::string f = writeLines("b.txt", {"05.11 Маши"});
    openList(f, false);
    TfmBirthEdt& e = change(-1);
    EXPECT_EQ(e.windowTitle(), "Править день рождения");
    EXPECT_EQ(e.EditIndex, -1);
    EXPECT_TRUE(e.memEvent()->toPlainText().isEmpty());
    e.dtmPikc()->setDate(QDate(1990, 3, 2));
    e.memEvent()->setPlainText("Вани");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"05.11 Маши", "02.03.1990 Вани"}));
}

TEST_F(BirthEditor, CancelWritesNothing)
{
    const std::string f = writeLines("b.txt", {"05.11 Маши"});
    openList(f, false);
    TfmBirthEdt& e = change(0);
    e.memEvent()->setPlainText("Другое");
    e.btnCancel()->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(readBytes(f), crlf({"05.11 Маши"}));
}

TEST_F(BirthEditor, TextOnSeveralLinesIsStoredAsOneLine)
{
    const std::string f = writeLines("b.txt", {});
    openList(f, false);
    TfmBirthEdt& e = add();
    e.dtmPikc()->setDate(QDate(1975, 11, 5));
    e.memEvent()->setPlainText("Маши\nи Пети");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"05.11.1975 Маши и Пети"}));
}

TEST_F(BirthEditor, CharactersOutsideWindows1251AreRefusedByName)
{
    const std::string f = writeLines("b.txt", {"05.11 Маши"});
    openList(f, false);
    TfmBirthEdt& e = change(0);
    e.memEvent()->setPlainText("Маши ✓ 字 ✓");
    e.btnOk()->click();
    EXPECT_TRUE(e.isVisible());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Message);
    EXPECT_TRUE(recorded.shown[0].text.contains("«✓», «字»")) << recorded.shown[0].text.toStdString();
    EXPECT_EQ(readBytes(f), crlf({"05.11 Маши"}));
    EXPECT_EQ(shownLines(), QStringList{"05.11 Маши"});
}

TEST_F(BirthEditor, LeapDayWithoutYearOpensInAYearWithoutItAndIsWrittenBackUnchanged)
{
    const std::string f = writeLines("b.txt", {"29.02 Оли"});
    openList(f, false);
    TfmBirthEdt& e = change(0);
    EXPECT_TRUE(recorded.shown.empty()) << boxTexts().join("|").toStdString();
    EXPECT_EQ(e.dtmPikc()->date().month(), 2);
    EXPECT_EQ(e.dtmPikc()->date().day(), 29);
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"29.02 Оли"}));
}

TEST_F(BirthEditor, LinesWithoutADateAreReportedAndTheEditorStillOpens)
{
    const std::string f = writeLines("b.txt", {"05.11", "31.04.1990 Пети"});
    openList(f, false);
    TfmBirthEdt& e = change(0); // sorted: April before November
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.memEvent()->toPlainText(), "Пети");
    EXPECT_EQ(boxTexts(), QStringList{"«31.04.1990» не является датой."});
    e.hide();
    change(1);
    EXPECT_EQ(boxTexts().last(), "Строка слишком короткая: в ней нет даты.");
    EXPECT_EQ(e.memEvent()->toPlainText(), "Пети"); // the controls as they were
}

class DateEditor : public EventUiTest {
protected:
    TfmDatEdt& add()
    {
        fmDatBirth->btnAdd()->click();
        return *fmDatEdt;
    }
    TfmDatEdt& change(int row)
    {
        fmDatBirth->lstLines()->setCurrentRow(row);
        fmDatBirth->btnEdt()->click();
        return *fmDatEdt;
    }
};

TEST_F(DateEditor, NewEventStartsCleanAndFixedDatesWriteTheExactBytes)
{
    const std::string f = writeLines("d.txt", {});
    openList(f, true);
    TfmDatEdt& e = add();
    EXPECT_EQ(e.windowTitle(), "Добавить событие");
    EXPECT_EQ(e.size(), QSize(360, 247));
    EXPECT_TRUE(e.rbtnFixed()->isChecked());
    EXPECT_FALSE(e.rbtnPlav()->isChecked());
    EXPECT_TRUE(e.dtmPikc()->isEnabled());
    EXPECT_FALSE(e.cbxMonth()->isEnabled());
    EXPECT_EQ(e.cbxMonth()->currentIndex(), -1);
    EXPECT_EQ(e.cbxMonth()->currentText(), "Выберите месяц");
    EXPECT_EQ(e.cbxWeek()->currentText(), "Выберите неделю");
    EXPECT_EQ(e.cbxWeekDay()->currentText(), "Выберите день недели");
    EXPECT_EQ(e.cbxWeek()->itemText(4), "последняя");
    EXPECT_EQ(e.cbxWeekDay()->itemText(6), "Воскресенье");
    e.dtmPikc()->setDate(QDate(1961, 4, 12));
    e.memEvent()->setPlainText("Старт");
    e.btnOk()->click();
    add();
    e.dtmPikc()->setDate(QDate(1961, 4, 12));
    e.chbxYear()->click();
    EXPECT_EQ(e.dtmPikc()->displayFormat(), "dd.MM");
    e.memEvent()->setPlainText("Старт");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"  12.04.1961 Старт", "  12.04 Старт"}));
}

TEST_F(DateEditor, FloatingDateWithItsChoicesAndMessagesInOrder)
{
    const std::string f = writeLines("d.txt", {});
    openList(f, true);
    TfmDatEdt& e = add();
    e.rbtnPlav()->click();
    EXPECT_FALSE(e.rbtnFixed()->isChecked());
    EXPECT_FALSE(e.dtmPikc()->isEnabled());
    EXPECT_TRUE(e.cbxWeek()->isEnabled());
    e.memEvent()->setPlainText("Праздник");
    e.btnOk()->click();
    e.cbxWeekDay()->setCurrentIndex(6);
    e.btnOk()->click();
    e.cbxWeek()->setCurrentIndex(1);
    e.btnOk()->click();
    EXPECT_EQ(boxTexts(), (QStringList{"Выберите день недели!", "Выберите неделю!", "Выберите месяц!"}));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(readBytes(f), "");
    e.cbxMonth()->setCurrentIndex(7);
    e.btnOk()->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(readBytes(f), crlf({"Вс08.08 Праздник"}));

    add();
    e.rbtnPlav()->click();
    e.cbxWeekDay()->setCurrentIndex(0);
    e.cbxWeek()->setCurrentIndex(4);
    e.cbxMonth()->setCurrentIndex(1);
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"Вс08.08 Праздник", "Пн22.02 "}));
}

TEST_F(DateEditor, ChangingLinesReadsThemBack)
{
    const std::string f = writeLines("d.txt", {"  12.04.1961 Старт", "Вс08.08 Праздник", "Чт22.02 Февраль"});
    openList(f, true);
    ASSERT_EQ(shownLines(), (QStringList{"Чт22.02 Февраль", "  12.04.1961 Старт", "Вс08.08 Праздник"}));
    TfmDatEdt& e = change(1);
    EXPECT_EQ(e.windowTitle(), "Править событие");
    EXPECT_TRUE(e.rbtnFixed()->isChecked());
    EXPECT_TRUE(e.chbxYear()->isChecked());
    EXPECT_EQ(e.dtmPikc()->date(), QDate(1961, 4, 12));
    EXPECT_EQ(e.memEvent()->toPlainText(), "Старт");
    e.btnCancel()->click();

    change(2);
    EXPECT_TRUE(e.rbtnPlav()->isChecked());
    EXPECT_EQ(e.cbxWeekDay()->currentIndex(), 6);
    EXPECT_EQ(e.cbxWeek()->currentIndex(), 1);
    EXPECT_EQ(e.cbxMonth()->currentIndex(), 7);
    EXPECT_EQ(e.memEvent()->toPlainText(), "Праздник");
    e.btnCancel()->click();

    change(0);
    EXPECT_EQ(e.cbxWeek()->currentText(), "4-я"); // February's last week is written as its fourth
    e.btnOk()->click();
    change(0);
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"Чт22.02 Февраль", "  12.04.1961 Старт", "Вс08.08 Праздник"}));
}

TEST_F(DateEditor, LeapDayWithoutYearIsWrittenBackUnchanged)
{
    const std::string f = writeLines("d.txt", {"  29.02 Високосный"});
    openList(f, true);
    TfmDatEdt& e = change(0);
    EXPECT_TRUE(recorded.shown.empty()) << boxTexts().join("|").toStdString();
    EXPECT_FALSE(e.chbxYear()->isChecked());
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"  29.02 Високосный"}));
}

TEST_F(DateEditor, DescriptionOnSeveralLinesAndForeignCharacters)
{
    const std::string f = writeLines("d.txt", {});
    openList(f, true);
    TfmDatEdt& e = add();
    e.dtmPikc()->setDate(QDate(2000, 3, 8));
    e.chbxYear()->click();
    e.memEvent()->setPlainText("Женский\r\nдень ☺");
    e.btnOk()->click();
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(boxTexts().value(0).contains("«☺»"));
    EXPECT_EQ(readBytes(f), "");
    e.memEvent()->setPlainText("Женский\nдень");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"  08.03 Женский день"}));
}

} // namespace
} // namespace zor::eventsui
