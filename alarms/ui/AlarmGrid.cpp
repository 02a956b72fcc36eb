#include "alarms/ui/AlarmGrid.h"

#include "alarms/core/AlarmRecord.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace zor::alarms {

namespace {

// The columns before the alarm's five.
int leadingColumns(const QTableWidget& grid)
{
    return std::max(0, grid.columnCount() - static_cast<int>(AlarmColumnCount));
}

} // namespace

void setUpAlarmGrid(QTableWidget& grid, GridColumns columns)
{
    const bool dated = columns == GridColumns::DatedTimes;
    QStringList titles{QString::fromStdString(std::string(fieldTitle(AlarmField::TimeDays))),
                       QString::fromStdString(std::string(fieldTitle(AlarmField::Msg))),
                       QString::fromStdString(std::string(fieldTitle(AlarmField::Run))),
                       QString::fromStdString(std::string(fieldTitle(AlarmField::Wav))),
                       QStringLiteral("Выключить компьютер")};
    if (dated) {
        titles[0] = QStringLiteral("Время");
        titles.prepend(QStringLiteral("Дата"));
    }
    grid.setColumnCount(static_cast<int>(titles.size()));
    grid.setHorizontalHeaderLabels(titles);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the window's next control; the arrows move in the grid.
    grid.setTabKeyNavigation(false);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.verticalHeader()->hide();
    // The time column fits a time with every day (with a date before it, the
    // time alone), the last its title; the other three share the rest of the
    // grid's width, leaving room for the scroll bar that many alarms bring.
    QHeaderView& header = *grid.horizontalHeader();
    const int lead = leadingColumns(grid);
    int fixed = 0;
    const auto fit = [&](int column, const QString& sample) {
        const int width = std::max(header.sectionSizeHint(column), grid.fontMetrics().horizontalAdvance(sample) + 12);
        grid.setColumnWidth(column, width);
        fixed += width;
    };
    if (dated)
        fit(0, QStringLiteral("00.00.0000"));
    fit(lead, dated ? QStringLiteral("00:00:00") : QStringLiteral("00:00:00  0123456"));
    const int last = lead + 4;
    grid.setColumnWidth(last, header.sectionSizeHint(last));
    fixed += header.sectionSizeHint(last);
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const int rest = (grid.width() - 2 * grid.frameWidth() - scrollBar - fixed) / 3;
    for (int c = lead + 1; c < last; ++c)
        grid.setColumnWidth(c, std::max(rest, header.sectionSizeHint(c)));
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
}

void setGridRow(QTableWidget& grid, int tableRow, const AlarmCells& cells)
{
    for (int c = 0; c < static_cast<int>(AlarmColumnCount); ++c)
        grid.setItem(tableRow, leadingColumns(grid) + c,
                     new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)])));
}

AlarmCells gridRow(const QTableWidget& grid, int tableRow)
{
    AlarmCells cells;
    for (int c = 0; c < static_cast<int>(AlarmColumnCount); ++c)
        if (const QTableWidgetItem* item = grid.item(tableRow, leadingColumns(grid) + c))
            cells[static_cast<std::size_t>(c)] = item->text().toStdString();
    return cells;
}

} // namespace zor::alarms
