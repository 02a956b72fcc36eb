#pragma once
// The date-event editor: the description of one dated event and either a
// fixed date (with or without its year), a floating one (month, week and
// weekday) or days before or after Easter, Orthodox or Western. "ОК" puts the line into the event list window's lines
// and has the whole file written.

#include "events/ui/EventEditor.h"
#include "widgets/GlobalInstance.h"

#include <memory>

namespace Ui {
class TfmDatEdt;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace zor {

struct FixedDateFields;

class TfmDatEdt : public EventEditor {
    Q_OBJECT
public:
    explicit TfmDatEdt(TfmDatBirth& list);
    ~TfmDatEdt() override;

    QPlainTextEdit* memEvent() const;
    QRadioButton* rbtnFixed() const;
    QRadioButton* rbtnPlav() const;
    QDateEdit* dtmPikc() const;
    QCheckBox* chbxYear() const;
    QComboBox* cbxMonth() const;
    QComboBox* cbxWeek() const;
    QComboBox* cbxWeekDay() const;
    QRadioButton* rbtnEaster() const;
    QComboBox* cbxEaster() const;
    QSpinBox* spnEasterDays() const;
    QLabel* lblEasterDate() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Handlers.
    void FormShow() override;
    void rbtnFixedClick();
    void rbtnPlavClick();
    void rbtnEasterClick();
    void chbxYearChange();
    void btnOkClick();
    void btnCancelClick();

protected:
    std::optional<std::string> lineFromFields(QString& refusal) const override;

private:
    void clearLists();
    // Enables the controls of the chosen kind of date only.
    void enableKind(QRadioButton* chosen);
    // The date the Easter choice means this year, beside it.
    void showEasterDate();
    FixedDateFields fixedDate() const;

    std::unique_ptr<Ui::TfmDatEdt> ui;
    GlobalInstance<TfmDatEdt> instance_;
};

// The one date-event editor; nullptr until the event list window first needs it.
extern TfmDatEdt* fmDatEdt;

} // namespace zor
