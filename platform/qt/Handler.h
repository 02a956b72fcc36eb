#pragma once
// Runs one event handler: whatever escapes it is shown in the error box and
// the program carries on.

#include <functional>

class QWidget;

namespace zor {

// Runs the handler; returns false when an error escaped it (and was shown).
bool runHandler(QWidget* parent, const std::function<void()>& handler);

} // namespace zor
