#include "events/ui/DatEdt.h"

#include "events/core/EditorLines.h"
#include "events/ui/EditorText.h"
#include "platform/core/Clock.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "ui_DatEdt.h"

#include <QLineEdit>

namespace zor {

TfmDatEdt* fmDatEdt = nullptr;

TfmDatEdt::TfmDatEdt(TfmDatBirth& list)
    : EventEditor(list), ui(std::make_unique<Ui::TfmDatEdt>()), instance_(fmDatEdt, this)
{
    ui->setupUi(this);
    // Wider than the form it copies, so that the drop-down lists show their
    // prompts whole («Выберите день недели»).
    setUpFrame(QSize(400, 247), *ui->dtmPikc, *ui->memEvent);
    for (QComboBox* box : {ui->cbxMonth, ui->cbxWeek, ui->cbxWeekDay})
        box->setInsertPolicy(QComboBox::NoInsert);
    clearLists();

    connectHandler(ui->rbtnFixed, &QRadioButton::clicked, this, &TfmDatEdt::rbtnFixedClick);
    connectHandler(ui->rbtnPlav, &QRadioButton::clicked, this, &TfmDatEdt::rbtnPlavClick);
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

void TfmDatEdt::rbtnFixedClick()
{
    ui->rbtnFixed->setChecked(true);
    ui->dtmPikc->setEnabled(true);
    for (QComboBox* box : {ui->cbxMonth, ui->cbxWeek, ui->cbxWeekDay})
        box->setEnabled(false);
    ui->rbtnPlav->setChecked(false);
}

void TfmDatEdt::rbtnPlavClick()
{
    ui->rbtnPlav->setChecked(true);
    ui->dtmPikc->setEnabled(false);
    for (QComboBox* box : {ui->cbxMonth, ui->cbxWeek, ui->cbxWeekDay})
        box->setEnabled(true);
    ui->rbtnFixed->setChecked(false);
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
        return;
    }
    const events::DateEditorLine read = events::readDateLineForEditor(*line, static_cast<int>(today().year()));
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
    const int weekDay = chosenItem(*ui->cbxWeekDay);
    const int week = chosenItem(*ui->cbxWeek);
    const int month = chosenItem(*ui->cbxMonth);
    if (!fixed) {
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
