#pragma once
// The birthday editor: the date (with or without its year) and the text of
// one line of a birthday file. "ОК" puts the line into the event list
// window's lines and has the whole file written.

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class TfmBirthEdt;
}
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace zor {

class TfmDatBirth;

class TfmBirthEdt : public QDialog {
    Q_OBJECT
public:
    explicit TfmBirthEdt(TfmDatBirth& list);
    ~TfmBirthEdt() override;

    // -1 for a new entry; otherwise the index of the line being changed.
    std::int32_t EditIndex = -1;

    QPlainTextEdit* memEvent() const;
    QDateEdit* dtmPikc() const;
    QCheckBox* chbxYear() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Handlers.
    void FormShow();
    void chbxYearChange();
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    std::unique_ptr<Ui::TfmBirthEdt> ui;
    TfmDatBirth& list_;
};

// The one birthday editor; nullptr until the event list window first needs it.
extern TfmBirthEdt* fmBirthEdt;

} // namespace zor
