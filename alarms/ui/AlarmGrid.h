#pragma once
// The five-column grid that the alarm windows show, in the missed alarms'
// window after a column of its own for the date. Its horizontal header is the
// grid's title row; the table's row i is the grid's row i + 1.

#include "alarms/core/AlarmCells.h"

class QTableWidget;

namespace zor::alarms {

enum class GridColumns {
    Alarms,     // the five: "Дата, Время", "Сообщение", "Открыть", "Проиграть", "Выключить компьютер"
    DatedTimes, // "Дата" first, and the alarm's time under "Время"
};

// The column titles, whole-row selection, resizable columns, no editing in
// place, and Tab that leaves the grid.
void setUpAlarmGrid(QTableWidget& grid, GridColumns columns = GridColumns::Alarms);

// The cells (UTF-8) into a table row's last five columns.
void setGridRow(QTableWidget& grid, int tableRow, const AlarmCells& cells);

// The cells of a table row's last five columns; empty cells for a row without items.
AlarmCells gridRow(const QTableWidget& grid, int tableRow);

} // namespace zor::alarms
