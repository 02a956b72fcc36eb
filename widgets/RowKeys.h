#pragma once
// The keys of a list or grid whose rows the window opens, adds and removes:
// Enter opens the row as a double-click does, Insert and Delete press the
// window's add and remove buttons, Tab leaves the view for the next control,
// and the first Down selects the row the focus stands on (the first row when
// none is current) instead of passing over it.

#include <functional>

class QAbstractButton;
class QAbstractItemView;

namespace zor {

struct RowKeys {
    // Enter and Return; runs as a handler (an error goes to the error box).
    std::function<void()> open;
    // Insert and Delete press these buttons while they are enabled.
    QAbstractButton* add = nullptr;
    QAbstractButton* remove = nullptr;
};

// Gives the view these keys for as long as it lives.
void installRowKeys(QAbstractItemView& view, RowKeys keys);

} // namespace zor
