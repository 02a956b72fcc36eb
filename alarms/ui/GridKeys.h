#pragma once
// The keys of an alarm grid for a user without a mouse: Enter (also Space
// and F2) opens the current row as a double-click does, Insert adds and
// Delete deletes where the window has those buttons. (The first Down in a
// grid without a current row makes the first row current by itself.)

#include <functional>

class QTableWidget;

namespace zor::alarms {

struct GridKeyActions {
    std::function<void()> open;
    std::function<void()> add;
    std::function<void()> remove;
};

// Installs the keys on the grid for as long as it lives; an empty action
// leaves its key to the grid.
void setUpGridKeys(QTableWidget& grid, GridKeyActions actions);

} // namespace zor::alarms
