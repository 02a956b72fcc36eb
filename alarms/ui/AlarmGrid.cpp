#include "alarms/ui/AlarmGrid.h"

#include "alarms/core/AlarmRecord.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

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
    grid.verticalHeader()->hide();
    // The first column fits a time with every day, the last its title; the
    // other three share the rest of the grid's width, leaving room for the
    // scroll bar that many alarms bring.
    QHeaderView& header = *grid.horizontalHeader();
    const int first = std::max(header.sectionSizeHint(0),
                               grid.fontMetrics().horizontalAdvance(QStringLiteral("00:00:00  0123456")) + 12);
    const int last = header.sectionSizeHint(4);
    grid.setColumnWidth(0, first);
    grid.setColumnWidth(4, last);
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const int rest = (grid.width() - 2 * grid.frameWidth() - scrollBar - first - last) / 3;
    for (int c = 1; c < 4; ++c)
        grid.setColumnWidth(c, std::max(rest, header.sectionSizeHint(c)));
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
