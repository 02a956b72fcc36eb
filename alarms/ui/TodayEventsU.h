#pragma once
// «События на сегодня»: the alarms of Bud.dat still to fire today, as they
// stood when the window was opened; shown modally, the alarms keep firing.

#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <filesystem>
#include <memory>

namespace Ui {
class TfrmTodayEvents;
}
class QTableWidget;

namespace zor {

class TfrmTodayEvents : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTodayEvents(QWidget* owner);
    ~TfrmTodayEvents() override;

    QTableWidget* StringGrid1() const;
    // The grid's rows, the title row included.
    int RowCount() const;

    // Lists today's later alarms of the data folder's Bud.dat at the clock's current second.
    void listToday(const std::filesystem::path& dataDir);
    // Lists them and shows the window modally.
    void showToday(const std::filesystem::path& dataDir);

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmTodayEvents> ui;
    GlobalInstance<TfrmTodayEvents> instance_;
};

// The one window of the run, made at its first showing, owned by the program.
extern TfrmTodayEvents* frmTodayEvents;

} // namespace zor
