#pragma once
// The alarm editor: one alarm's time, days and actions, handed at «ОК» to its
// target row of the alarm list, which writes it to Bud.dat.

#include "alarms/core/AlarmList.h"
#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfmBudEdt;
}

namespace zor {

class TfmBud;

class TfmBudEdt : public QDialog {
    Q_OBJECT
public:
    explicit TfmBudEdt(TfmBud& list);
    ~TfmBudEdt() override;

    // The list grid's row this editor writes to; -1 for a new alarm.
    int TargetRow = -1;

    void btnEveryDayClick();
    void btnBrowseRunClick();
    void btnBrowseWavClick();
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void cbxMessageClick();
    void cbxRunClick();
    void cbxSoundClick();
    alarms::AlarmEdit fields() const;
    void setFields(const alarms::AlarmEdit& edit);

    std::unique_ptr<Ui::TfmBudEdt> ui;
    TfmBud& list_;
    GlobalInstance<TfmBudEdt> instance_;
};

// The one alarm editor of the run; nullptr until the list first needs it.
extern TfmBudEdt* fmBudEdt;

} // namespace zor
