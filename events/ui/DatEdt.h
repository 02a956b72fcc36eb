#pragma once
// The date-event editor: the description of one dated event and either a
// fixed date (with or without its year) or a floating one (month, week and
// weekday). "ОК" puts the line into the event list window's lines and has
// the whole file written.

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class TfmDatEdt;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zor {

class TfmDatBirth;

class TfmDatEdt : public QDialog {
    Q_OBJECT
public:
    explicit TfmDatEdt(TfmDatBirth& list);
    ~TfmDatEdt() override;

    // -1 for a new event; otherwise the index of the line being changed.
    std::int32_t EditIndex = -1;

    QPlainTextEdit* memEvent() const;
    QRadioButton* rbtnFixed() const;
    QRadioButton* rbtnPlav() const;
    QDateEdit* dtmPikc() const;
    QCheckBox* chbxYear() const;
    QComboBox* cbxMonth() const;
    QComboBox* cbxWeek() const;
    QComboBox* cbxWeekDay() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Handlers.
    void FormShow();
    void rbtnFixedClick();
    void rbtnPlavClick();
    void chbxYearChange();
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void clearLists();

    std::unique_ptr<Ui::TfmDatEdt> ui;
    TfmDatBirth& list_;
};

// The one date-event editor; nullptr until the event list window first needs it.
extern TfmDatEdt* fmDatEdt;

} // namespace zor
