#pragma once
// «Пропущенные будильники»: the alarms that were due while the program was
// not running, the computer slept or the clock was set forward, with the date
// and time each was due and what it would have done. Nothing of them runs.
// One window of the run, made at its first showing and shown without
// blocking; a later gap adds its alarms below those still shown, and closing
// the window («Закрыть», Escape, the close box) clears the list for the next.

#include "alarms/core/MissedAlarms.h"
#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class TfmMissed;
}
class QTableWidget;

namespace zor {

class TfmMissed : public QDialog {
    Q_OBJECT
public:
    explicit TfmMissed(QWidget* owner);
    ~TfmMissed() override;

    QTableWidget* StringGrid1() const;

    // Adds the alarms, oldest first, below those shown; a hidden window
    // starts a new list. Shows the window and brings it to the front.
    void showMissed(const std::vector<alarms::MissedAlarm>& missed);

    void btnCloseClick();

private:
    void FormCreate();

    std::unique_ptr<Ui::TfmMissed> ui;
    GlobalInstance<TfmMissed> instance_;
};

// The one window of the run; nullptr until the first missed alarm makes it.
extern TfmMissed* fmMissed;

} // namespace zor
