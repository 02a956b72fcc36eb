#include "events/ui/BirthEdt.h"

#include "events/core/EditorLines.h"
#include "events/ui/DatBirthU.h"
#include "events/ui/EditorText.h"
#include "platform/core/Clock.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "platform/qt/WindowFrame.h"
#include "ui_BirthEdt.h"

#include <QShowEvent>

namespace zor {

TfmBirthEdt* fmBirthEdt = nullptr;

TfmBirthEdt::TfmBirthEdt(TfmDatBirth& list) : QDialog(&list), ui(std::make_unique<Ui::TfmBirthEdt>()), list_(list)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(207, 192));
    centreOnDesktop(*this);
    ui->dtmPikc->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));

    connectHandler(ui->chbxYear, &QCheckBox::clicked, this, &TfmBirthEdt::chbxYearChange);
    connectHandler(ui->btnOk, &QPushButton::clicked, this, &TfmBirthEdt::btnOkClick);
    connectHandler(ui->btnCancel, &QPushButton::clicked, this, &TfmBirthEdt::btnCancelClick);
    fmBirthEdt = this;
}

TfmBirthEdt::~TfmBirthEdt()
{
    if (fmBirthEdt == this)
        fmBirthEdt = nullptr;
}

QPlainTextEdit* TfmBirthEdt::memEvent() const { return ui->memEvent; }
QDateEdit* TfmBirthEdt::dtmPikc() const { return ui->dtmPikc; }
QCheckBox* TfmBirthEdt::chbxYear() const { return ui->chbxYear; }
QPushButton* TfmBirthEdt::btnOk() const { return ui->btnOk; }
QPushButton* TfmBirthEdt::btnCancel() const { return ui->btnCancel; }

void TfmBirthEdt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

void TfmBirthEdt::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    list_.editorClosed();
}

void TfmBirthEdt::FormShow()
{
    const std::vector<std::string>& lines = list_.lines();
    if (EditIndex < 0 || static_cast<std::size_t>(EditIndex) >= lines.size()) {
        const auto day = today();
        ui->dtmPikc->setDate(QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                                   static_cast<int>(static_cast<unsigned>(day.day()))));
        ui->chbxYear->setChecked(true);
        setDateForm(*ui->dtmPikc, true);
        ui->memEvent->clear();
        return;
    }
    const events::BirthEditorLine read = events::readBirthLineForEditor(
        lines[static_cast<std::size_t>(EditIndex)], static_cast<int>(today().year()));
    if (read.error != events::EditorReadError::TooShort) {
        ui->chbxYear->setChecked(read.withYear);
        setDateForm(*ui->dtmPikc, read.withYear);
        ui->memEvent->setPlainText(fromCp1251(read.text));
        if (read.date)
            ui->dtmPikc->setDate(toQDate(*read.date));
    }
    reportReadError(read.error, read.dateBytes);
}

void TfmBirthEdt::chbxYearChange()
{
    setDateForm(*ui->dtmPikc, ui->chbxYear->isChecked());
}

void TfmBirthEdt::btnOkClick()
{
    const std::optional<std::string> text = descriptionBytes(this, *ui->memEvent);
    if (!text)
        return;
    list_.putLine(EditIndex, events::buildBirthLine(fromQDate(ui->dtmPikc->date()), ui->chbxYear->isChecked(), *text));
    list_.saveLines();
    hide();
}

void TfmBirthEdt::btnCancelClick()
{
    hide();
}

} // namespace zor
