#include "alarms/ui/MissedU.h"

#include "alarms/core/AlarmCells.h"
#include "alarms/ui/AlarmGrid.h"
#include "platform/qt/Handler.h"
#include "ui_MissedU.h"
#include "widgets/WindowFrame.h"

namespace zor {

TfmMissed* fmMissed = nullptr;

namespace {

QString dateText(LocalTime t)
{
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(t)};
    return QStringLiteral("%1.%2.%3")
        .arg(static_cast<unsigned>(ymd.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(ymd.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(ymd.year()), 4, 10, QLatin1Char('0'));
}

} // namespace

TfmMissed::TfmMissed(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmMissed>()), instance_(fmMissed, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(720, 281));
    centreOnDesktop(*this);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmMissed::btnCloseClick);
    FormCreate();
}

TfmMissed::~TfmMissed() = default;

QTableWidget* TfmMissed::StringGrid1() const { return ui->StringGrid1; }

void TfmMissed::FormCreate()
{
    alarms::setUpAlarmGrid(*ui->StringGrid1, alarms::GridColumns::DatedTimes);
}

void TfmMissed::showMissed(const std::vector<alarms::MissedAlarm>& missed)
{
    QTableWidget& grid = *ui->StringGrid1;
    if (!isVisible())
        grid.setRowCount(0);
    for (const alarms::MissedAlarm& m : missed) {
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        grid.setItem(row, 0, new QTableWidgetItem(dateText(m.when)));
        alarms::setGridRow(grid, row, alarms::alarmToCells(m.alarm, alarms::CellForm::TodayAlarms));
    }
    show();
    raise();
    activateWindow();
}

void TfmMissed::btnCloseClick()
{
    close();
}

} // namespace zor
