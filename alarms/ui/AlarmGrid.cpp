#include "alarms/ui/AlarmGrid.h"

#include "alarms/core/AlarmRecord.h"

#include <QHeaderView>
#include <QTableWidget>

namespace zor::alarms {

void setUpAlarmGrid(QTableWidget& grid)
{
    grid.setColumnCount(static_cast<int>(AlarmColumnCount));
    grid.setHorizontalHeaderLabels({QString::fromStdString(std::string(fieldTitle(AlarmField::TimeDays))),
                                    QString::fromStdString(std::string(fieldTitle(AlarmField::Msg))),
                                    QString::fromStdString(std::string(fieldTitle(AlarmField::Run))),
                                    QString::fromStdString(std::string(fieldTitle(AlarmField::Wav))),
                                    QStringLiteral("Выключить компьютер")});
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setHighlightSections(false);
    // The last title is the longest: its column is as wide as the title.
    const QString last = grid.horizontalHeaderItem(4)->text();
    grid.setColumnWidth(4, grid.horizontalHeader()->fontMetrics().horizontalAdvance(last) + 16);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
}

void setGridRow(QTableWidget& grid, int tableRow, const AlarmCells& cells)
{
    for (int c = 0; c < static_cast<int>(AlarmColumnCount); ++c)
        grid.setItem(tableRow, c, new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)])));
}

AlarmCells gridRow(const QTableWidget& grid, int tableRow)
{
    AlarmCells cells;
    for (int c = 0; c < static_cast<int>(AlarmColumnCount); ++c)
        if (const QTableWidgetItem* item = grid.item(tableRow, c))
            cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

} // namespace zor::alarms
