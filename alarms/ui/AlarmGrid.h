#pragma once
// The five-column grid that both alarm windows show. Its horizontal header is
// the grid's title row; the table's row i is the grid's row i + 1.

#include "alarms/core/AlarmCells.h"

class QTableWidget;

namespace zor::alarms {

// The five column titles, whole-row selection, resizable columns, no editing in place.
void setUpAlarmGrid(QTableWidget& grid);

// The cells (UTF-8) into a table row.
void setGridRow(QTableWidget& grid, int tableRow, const AlarmCells& cells);

// The cells of a table row; empty cells for a row without items.
AlarmCells gridRow(const QTableWidget& grid, int tableRow);

} // namespace zor::alarms
