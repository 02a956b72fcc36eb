#include "events/ui/DatEdt.h"

#include "events/core/Easter.h"
#include "events/core/EditorLines.h"
#include "events/ui/EditorText.h"
#include "platform/core/Clock.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "ui_DatEdt.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zor {

TfmDatEdt* fmDatEdt = nullptr;

TfmDatEdt::TfmDatEdt(TfmDatBirth& list)
    : EventEditor(list), ui(std::make_unique<Ui::TfmDatEdt>()), instance_(fmDatEdt, this)
{
    ui->setupUi(this);
    // Wider than the form it copies, so that the drop-down lists show their
    // prompts whole («Выберите день недели»).
    setUpFrame(QSize(400, 329), *ui->dtmPikc, *ui->memEvent);
    for (QComboBox* box : {ui->cbxMonth, ui->cbxWeek, ui->cbxWeekDay})
        box->setInsertPolicy(QComboBox::NoInsert);
    clearLists();

    connectHandler(ui->rbtnFixed, &QRadioButton::clicked, this, &TfmDatEdt::rbtnFixedClick);
    connectHandler(ui->rbtnPlav, &QRadioButton::clicked, this, &TfmDatEdt::rbtnPlavClick);
    connectHandler(ui->rbtnEaster, &QRadioButton::clicked, this, &TfmDatEdt::rbtnEasterClick);
    connect(ui->cbxEaster, &QComboBox::currentIndexChanged, this, &TfmDatEdt::showEasterDate);
    connect(ui->spnEasterDays, &QSpinBox::valueChanged, this, &TfmDatEdt::showEasterDate);
    connectHandler(ui->chbxYear, &QCheckBox::clicked, this, &TfmDatEdt::chbxYearChange);
    connectHandler(ui->btnOk, &QPushButton::clicked, this, &TfmDatEdt::btnOkClick);
    connectHandler(ui->btnCancel, &QPushButton::clicked, this, &TfmDatEdt::btnCancelClick);
}

TfmDatEdt::~TfmDatEdt() = default;

QPlainTextEdit* TfmDatEdt::memEvent() const { return ui->memEvent; }
QRadioButton* TfmDatEdt::rbtnFixed() const { return ui->rbtnFixed; }
QRadioButton* TfmDatEdt::rbtnPlav() const { return ui->rbtnPlav; }
QDateEdit* TfmDatEdt::dtmPikc() const { return ui->dtmPikc; }
QCheckBox* TfmDatEdt::chbxYear() const { return ui->chbxYear; }
QComboBox* TfmDatEdt::cbxMonth() const { return ui->cbxMonth; }
QComboBox* TfmDatEdt::cbxWeek() const { return ui->cbxWeek; }
QComboBox* TfmDatEdt::cbxWeekDay() const { return ui->cbxWeekDay; }
QRadioButton* TfmDatEdt::rbtnEaster() const
{
    return ui->rbtnEaster;
}
QComboBox* TfmDatEdt::cbxEaster() const
{
    return ui->cbxEaster;
}
QSpinBox* TfmDatEdt::spnEasterDays() const
{
    return ui->spnEasterDays;
}
QLabel* TfmDatEdt::lblEasterDate() const
{
    return ui->lblEasterDate;
}
QPushButton* TfmDatEdt::btnOk() const { return ui->btnOk; }
QPushButton* TfmDatEdt::btnCancel() const { return ui->btnCancel; }

FixedDateFields TfmDatEdt::fixedDate() const
{
    return {*ui->dtmPikc, *ui->chbxYear, *ui->memEvent};
}

void TfmDatEdt::clearLists()
{
    const std::pair<QComboBox*, QString> prompts[] = {{ui->cbxMonth, QStringLiteral("Выберите месяц")},
                                                      {ui->cbxWeek, QStringLiteral("Выберите неделю")},
                                                      {ui->cbxWeekDay, QStringLiteral("Выберите день недели")}};
    for (const auto& [box, prompt] : prompts) {
        box->setCurrentIndex(-1);
        box->setEditText(prompt);
        // A prompt wider than the box (under a large font) shows its start.
        if (QLineEdit* edit = box->lineEdit())
            edit->setCursorPosition(0);
    }
}

void TfmDatEdt::enableKind(QRadioButton* chosen)
{
    for (QRadioButton* b : {ui->rbtnFixed, ui->rbtnPlav, ui->rbtnEaster})
        b->setChecked(b == chosen);
    ui->dtmPikc->setEnabled(chosen == ui->rbtnFixed);
    for (QComboBox* box : {ui->cbxMonth, ui->cbxWeek, ui->cbxWeekDay})
        box->setEnabled(chosen == ui->rbtnPlav);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cbxEaster, ui->spnEasterDays, ui->lblEasterDate})
        w->setEnabled(chosen == ui->rbtnEaster);
}

void TfmDatEdt::rbtnFixedClick()
{
    enableKind(ui->rbtnFixed);
}

void TfmDatEdt::rbtnPlavClick()
{
    enableKind(ui->rbtnPlav);
}

void TfmDatEdt::rbtnEasterClick()
{
    enableKind(ui->rbtnEaster);
}

void TfmDatEdt::showEasterDate()
{
    const auto church = ui->cbxEaster->currentIndex() == 1 ? events::Church::Western : events::Church::Orthodox;
    const int year = static_cast<int>(today().year());
    const std::chrono::year_month_day date{events::easterSunday(church, year)
                                           + std::chrono::days{ui->spnEasterDays->value()}};
    const QDate shown(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())));
    ui->lblEasterDate->setText(QStringLiteral("В этом году: ") + shown.toString(QStringLiteral("dd.MM.yyyy")));
}

void TfmDatEdt::chbxYearChange()
{
    setDateForm(*ui->dtmPikc, ui->chbxYear->isChecked());
}

void TfmDatEdt::FormShow()
{
    const std::string* line = editedLine();
    if (!line) {
        rbtnFixedClick();
        clearFixedDate(fixedDate());
        clearLists();
        ui->cbxEaster->setCurrentIndex(0);
        ui->spnEasterDays->setValue(0);
        showEasterDate();
        return;
    }
    const events::DateEditorLine read = events::readDateLineForEditor(*line, static_cast<int>(today().year()));
    if (read.easter) {
        rbtnEasterClick();
        ui->cbxEaster->setCurrentIndex(read.orthodox ? 0 : 1);
        ui->spnEasterDays->setValue(read.easterDays);
        showEasterDate();
        ui->memEvent->setPlainText(fromEventBytes(read.text));
        return;
    }
    if (read.floating) {
        rbtnPlavClick();
        // A list whose bytes match none of its items keeps what it had.
        if (read.weekDay >= 0)
            ui->cbxWeekDay->setCurrentIndex(read.weekDay);
        ui->memEvent->setPlainText(fromEventBytes(read.text));
        if (read.month >= 0)
            ui->cbxMonth->setCurrentIndex(read.month);
        if (read.week >= 0)
            ui->cbxWeek->setCurrentIndex(read.week);
        return;
    }
    rbtnFixedClick();
    showFixedDate(fixedDate(), read);
}

std::optional<std::string> TfmDatEdt::lineFromFields(QString& refusal) const
{
    const bool fixed = ui->rbtnFixed->isChecked();
    const bool easter = ui->rbtnEaster->isChecked();
    const int weekDay = chosenItem(*ui->cbxWeekDay);
    const int week = chosenItem(*ui->cbxWeek);
    const int month = chosenItem(*ui->cbxMonth);
    if (!fixed && !easter) {
        switch (events::buildFloatingDateLine(weekDay, week, month, {}).choice) {
        case events::FloatingChoice::NoWeekDay:
            refusal = QStringLiteral("Выберите день недели!");
            return std::nullopt;
        case events::FloatingChoice::NoWeek:
            refusal = QStringLiteral("Выберите неделю!");
            return std::nullopt;
        case events::FloatingChoice::NoMonth:
            refusal = QStringLiteral("Выберите месяц!");
            return std::nullopt;
        case events::FloatingChoice::Complete:
            break;
        }
    }
    const std::optional<std::string> text = descriptionBytes(*ui->memEvent, refusal, fileTakesAnyCharacter());
    if (!text)
        return std::nullopt;
    if (easter)
        return events::buildEasterDateLine(ui->cbxEaster->currentIndex() != 1, ui->spnEasterDays->value(), *text);
    if (fixed)
        return events::buildFixedDateLine(fromQDate(ui->dtmPikc->date()), ui->chbxYear->isChecked(), *text);
    return events::buildFloatingDateLine(weekDay, week, month, *text).line;
}

void TfmDatEdt::btnOkClick()
{
    saveFields();
}

void TfmDatEdt::btnCancelClick()
{
    hide();
}

} // namespace zor
