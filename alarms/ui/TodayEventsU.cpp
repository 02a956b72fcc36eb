#include "alarms/ui/TodayEventsU.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/AlarmList.h"
#include "alarms/ui/AlarmGrid.h"
#include "platform/core/Clock.h"
#include "ui_TodayEventsU.h"
#include "widgets/WindowFrame.h"

#include <system_error>

namespace zor {

TfrmTodayEvents* frmTodayEvents = nullptr;

TfrmTodayEvents::TfrmTodayEvents(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfrmTodayEvents>()), instance_(frmTodayEvents, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(560, 200));
    centreOnDesktop(*this);
    FormCreate();
}

TfrmTodayEvents::~TfrmTodayEvents() = default;

QTableWidget* TfrmTodayEvents::StringGrid1() const { return ui->StringGrid1; }

int TfrmTodayEvents::RowCount() const { return ui->StringGrid1->rowCount() + 1; }

void TfrmTodayEvents::FormCreate()
{
    alarms::setUpAlarmGrid(*ui->StringGrid1);
    ui->StringGrid1->setRowCount(1);
}

void TfrmTodayEvents::listToday(const std::filesystem::path& dataDir)
{
    std::error_code ec;
    std::filesystem::current_path(dataDir, ec);
    const std::vector<alarms::AlarmRecord> records = alarms::LoadAlarms(dataDir);
    const ClockReading now = clock().read();
    const std::vector<alarms::AlarmCells> listed = alarms::todaysAlarms(records, now, clock());

    QTableWidget& grid = *ui->StringGrid1;
    grid.clearContents();
    // No alarm still to come leaves the title row and one empty row; else
    // the list ends with its last alarm.
    grid.setRowCount(listed.empty() ? 1 : static_cast<int>(listed.size()));
    for (std::size_t i = 0; i < listed.size(); ++i)
        alarms::setGridRow(grid, static_cast<int>(i), listed[i]);
}

void TfrmTodayEvents::showToday(const std::filesystem::path& dataDir)
{
    listToday(dataDir);
    exec();
}

} // namespace zor
