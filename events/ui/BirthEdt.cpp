#include "events/ui/BirthEdt.h"

#include "events/core/EditorLines.h"
#include "events/ui/EditorText.h"
#include "platform/core/Clock.h"
#include "platform/qt/Handler.h"
#include "ui_BirthEdt.h"

namespace zor {

TfmBirthEdt* fmBirthEdt = nullptr;

TfmBirthEdt::TfmBirthEdt(TfmDatBirth& list)
    : EventEditor(list), ui(std::make_unique<Ui::TfmBirthEdt>()), instance_(fmBirthEdt, this)
{
    ui->setupUi(this);
    // Wider than the form it copies, so that the caption «Добавить день
    // рождения» shows whole beside the frame's close box.
    setUpFrame(QSize(300, 192), *ui->dtmPikc, *ui->memEvent);

    connectHandler(ui->chbxYear, &QCheckBox::clicked, this, &TfmBirthEdt::chbxYearChange);
    connectHandler(ui->btnOk, &QPushButton::clicked, this, &TfmBirthEdt::btnOkClick);
    connectHandler(ui->btnCancel, &QPushButton::clicked, this, &TfmBirthEdt::btnCancelClick);
}

TfmBirthEdt::~TfmBirthEdt() = default;

QPlainTextEdit* TfmBirthEdt::memEvent() const { return ui->memEvent; }
QDateEdit* TfmBirthEdt::dtmPikc() const { return ui->dtmPikc; }
QCheckBox* TfmBirthEdt::chbxYear() const { return ui->chbxYear; }
QPushButton* TfmBirthEdt::btnOk() const { return ui->btnOk; }
QPushButton* TfmBirthEdt::btnCancel() const { return ui->btnCancel; }

FixedDateFields TfmBirthEdt::fixedDate() const
{
    return {*ui->dtmPikc, *ui->chbxYear, *ui->memEvent};
}

void TfmBirthEdt::FormShow()
{
    const std::string* line = editedLine();
    if (!line) {
        clearFixedDate(fixedDate());
        return;
    }
    showFixedDate(fixedDate(), events::readBirthLineForEditor(*line, static_cast<int>(today().year())));
}

void TfmBirthEdt::chbxYearChange()
{
    setDateForm(*ui->dtmPikc, ui->chbxYear->isChecked());
}

std::optional<std::string> TfmBirthEdt::lineFromFields(QString& refusal) const
{
    const std::optional<std::string> text = descriptionBytes(*ui->memEvent, refusal, fileTakesAnyCharacter());
    if (!text)
        return std::nullopt;
    return events::buildBirthLine(fromQDate(ui->dtmPikc->date()), ui->chbxYear->isChecked(), *text);
}

void TfmBirthEdt::btnOkClick()
{
    saveFields();
}

void TfmBirthEdt::btnCancelClick()
{
    hide();
}

} // namespace zor
