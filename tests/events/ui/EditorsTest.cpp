#include "EventUiFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace zor::eventsui {
namespace {

// Types the text into the widget key by key, Cyrillic letters included.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class BirthEditor : public EventUiTest {
protected:
    TfmBirthEdt& add()
    {
        fmDatBirth->btnAdd()->click();
        return *fmBirthEdt;
    }
    TfmBirthEdt& change(int row)
    {
        setCurrentLine(row);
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
    EXPECT_EQ(e.size(), QSize(300, 192)); // wide enough for the caption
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
        setCurrentLine(row);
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
    EXPECT_EQ(e.size(), QSize(400, 329)); // wide enough for the lists' prompts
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
    e.memEvent()->setPlainText("Масленица");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"Вс08.08 Праздник", "Пн22.02 Масленица"}));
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

    // "ОК" on an untouched line reads it back byte for byte: no change, so
    // the file is not written (not even sorted).
    const std::string bytes = readBytes(f);
    change(0);
    EXPECT_EQ(e.cbxWeek()->currentText(), "4-я"); // February's last week is written as its fourth
    e.btnOk()->click();
    change(0);
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), bytes);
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

// Both editors, each on the layouts it opens, through the same steps.
class AnyEditor : public EventUiTest {
protected:
    struct Layout {
        const char* name;
        bool datesMode;
        std::string date; // the line's bytes before its description
    };
    static std::vector<Layout> layouts()
    {
        return {{"birthday with year", false, "05.11.1975 "},
                {"birthday without year", false, "05.11 "},
                {"fixed date", true, "  12.04.1961 "},
                {"fixed date without year", true, "  08.03 "},
                {"floating date", true, cp("Вс08.08 ")}};
    }

    // The editor of the list's mode, opened on the line at row, or on a new entry at -1.
    EventEditor& open(int row)
    {
        if (row < 0) {
            fmDatBirth->btnAdd()->click();
        } else {
            setCurrentLine(row);
            fmDatBirth->btnEdt()->click();
        }
        if (files->DatesMode)
            return *fmDatEdt;
        return *fmBirthEdt;
    }
    QPlainTextEdit& memEvent(EventEditor& e) const
    {
        return files->DatesMode ? *static_cast<TfmDatEdt&>(e).memEvent() : *static_cast<TfmBirthEdt&>(e).memEvent();
    }
    void ok(EventEditor& e) const
    {
        (files->DatesMode ? static_cast<TfmDatEdt&>(e).btnOk() : static_cast<TfmBirthEdt&>(e).btnOk())->click();
    }

    // Every byte but NUL, CR and LF, which end a line of the file.
    static std::string everyByte()
    {
        std::string bytes;
        for (int b = 0x01; b <= 0xFF; ++b)
            if (b != '\r' && b != '\n')
                bytes += static_cast<char>(b);
        return bytes;
    }
};

TEST_F(AnyEditor, OkKeepsEveryByteOfTheDescriptionThatWasNotChanged)
{
    const std::string text = everyByte();
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        const std::string line = layout.date + text;
        const std::string f = writeBytes("events.txt", line + "\r\n");
        openList(f, layout.datesMode);

        EventEditor& e = open(0);
        ok(e);
        ASSERT_FALSE(e.isVisible()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(readBytes(f), line + "\r\n");

        // One character deleted at the start, one typed at the end: every other byte stays.
        open(0);
        QPlainTextEdit& box = memEvent(e);
        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Delete);
        ok(e);
        EXPECT_EQ(readBytes(f), layout.date + text.substr(1) + "\r\n");
        open(0);
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        typeText(&box, "ё");
        ok(e);
        EXPECT_EQ(readBytes(f), layout.date + text.substr(1) + cp("ё") + "\r\n");
        EXPECT_TRUE(recorded.shown.empty()) << boxTexts().join("|").toStdString();
        fmDatBirth->close();
    }
}

TEST_F(AnyEditor, AnEmptyOrBlankTextIsRefusedAndNothingIsWritten)
{
    const QString blanks[] = {"", "   ", " \n  \n", "\u00a0\t"};
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        // The line the fault wrote, with nothing after its date, opened and confirmed as it is.
        const std::string f = writeBytes("events.txt", layout.date + "\r\n");
        openList(f, layout.datesMode);
        EventEditor& e = open(0);
        ok(e);
        for (const QString& blank : blanks) {
            memEvent(e).setPlainText(blank);
            ok(e);
        }
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(boxTexts(), QStringList(std::size(blanks) + 1, "Введите текст события!"));
        EXPECT_EQ(readBytes(f), layout.date + "\r\n");
        recorded.shown.clear();
        e.hide();
        fmDatBirth->close();
    }
    // A new entry alike.
    const std::string b = writeLines("b.txt", {});
    openList(b, false);
    EventEditor& e = open(-1);
    memEvent(e).setPlainText("  ");
    ok(e);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{"Введите текст события!"});
    EXPECT_EQ(readBytes(b), "");
}

TEST_F(DateEditor, TextTypedIntoADropDownThatIsNoItemIsNoChoice)
{
    struct Case {
        const char* typed;
        std::function<QComboBox*(TfmDatEdt&)> box;
        const char* message; // nothing when the text is an item
        const char* line;
    };
    const Case cases[] = {
        {"9", &TfmDatEdt::cbxMonth, "Выберите месяц!", nullptr},
        {"5-я", &TfmDatEdt::cbxWeek, "Выберите неделю!", nullptr},
        {"Вск", &TfmDatEdt::cbxWeekDay, "Выберите день недели!", nullptr},
        {"Март", &TfmDatEdt::cbxMonth, nullptr, "Вс08.03 Праздник"},
        {"последняя", &TfmDatEdt::cbxWeek, nullptr, "Вс25.08 Праздник"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string f = writeLines("d.txt", {"Вс08.08 Праздник"});
        openList(f, true);
        TfmDatEdt& e = change(0);
        QLineEdit* edit = c.box(e)->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        typeText(edit, QString::fromUtf8(c.typed));
        ASSERT_EQ(c.box(e)->currentText(), QString::fromUtf8(c.typed));
        e.btnOk()->click();
        if (c.message) {
            EXPECT_EQ(boxTexts(), QStringList{c.message});
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(readBytes(f), crlf({"Вс08.08 Праздник"}));
            e.hide();
        } else {
            EXPECT_TRUE(recorded.shown.empty()) << boxTexts().join("|").toStdString();
            EXPECT_EQ(readBytes(f), crlf({c.line}));
        }
        recorded.shown.clear();
        fmDatBirth->close();
    }
}

TEST_F(DateEditor, OkWithoutAChangeKeepsBytesTheFieldsDoNotShow)
{
    // A last-week start day other than the month's own, a separator that is
    // no blank, a year the picker cannot hold.
    const std::vector<std::string> lines = {"Чт25.02 Февраль", "  12.04.1961xСтарт", "  12.04.0000 Старт"};
    for (const std::string& l : lines) {
        SCOPED_TRACE(l);
        const std::string f = writeLines("d.txt", {l});
        openList(f, true);
        TfmDatEdt& e = change(0);
        recorded.shown.clear(); // a date that does not read is reported as the editor opens
        e.btnOk()->click();
        EXPECT_FALSE(e.isVisible()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(readBytes(f), crlf({l}));
        fmDatBirth->close();
    }
}

TEST_F(DateEditor, DaysFromEasterAreChosenShownAndReadBack)
{
    // The clock stands in 2026: Orthodox Easter on 12 April, Western on 5 April.
    const std::string f = writeLines("d.txt", {});
    openList(f, true);
    TfmDatEdt& e = add();
    EXPECT_FALSE(e.cbxEaster()->isEnabled());
    EXPECT_FALSE(e.spnEasterDays()->isEnabled());
    e.rbtnEaster()->click();
    EXPECT_FALSE(e.rbtnFixed()->isChecked());
    EXPECT_FALSE(e.dtmPikc()->isEnabled());
    EXPECT_FALSE(e.cbxWeek()->isEnabled());
    EXPECT_TRUE(e.spnEasterDays()->isEnabled());
    EXPECT_EQ(e.cbxEaster()->currentText(), "православной");
    EXPECT_EQ(e.lblEasterDate()->text(), "В этом году: 12.04.2026");
    e.spnEasterDays()->setFocus();
    e.spnEasterDays()->selectAll();
    QTest::keyClicks(e.spnEasterDays(), "49");
    EXPECT_EQ(e.lblEasterDate()->text(), "В этом году: 31.05.2026");
    typeText(e.memEvent(), QStringLiteral("Троица"));
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"П+49 Троица"}));

    add();
    EXPECT_TRUE(e.rbtnFixed()->isChecked()); // a new event starts from a fixed date again
    EXPECT_EQ(e.spnEasterDays()->value(), 0);
    e.rbtnEaster()->click();
    e.cbxEaster()->setFocus();
    QTest::keyClick(e.cbxEaster(), Qt::Key_Down);
    e.spnEasterDays()->selectAll();
    QTest::keyClicks(e.spnEasterDays(), "-2");
    EXPECT_EQ(e.lblEasterDate()->text(), "В этом году: 03.04.2026");
    e.memEvent()->setPlainText("Страстная пятница");
    e.btnOk()->click();
    EXPECT_EQ(readBytes(f), crlf({"П+49 Троица", "З-2 Страстная пятница"}));

    const struct {
        const char* line;
        const char* easter;
        int days;
        const char* text;
    } rows[] = {{"П+49 Троица", "православной", 49, "Троица"},
                {"З-2 Страстная пятница", "западной", -2, "Страстная пятница"}};
    const std::string bytes = readBytes(f);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const int row = static_cast<int>(shownLines().indexOf(QString::fromUtf8(r.line)));
        ASSERT_GE(row, 0);
        change(row);
        EXPECT_TRUE(e.rbtnEaster()->isChecked());
        EXPECT_TRUE(e.spnEasterDays()->isEnabled());
        EXPECT_EQ(e.cbxEaster()->currentText(), r.easter);
        EXPECT_EQ(e.spnEasterDays()->value(), r.days);
        EXPECT_EQ(e.memEvent()->toPlainText(), r.text);
        e.btnOk()->click();
    }
    EXPECT_EQ(readBytes(f), bytes);
}

} // namespace
} // namespace zor::eventsui
