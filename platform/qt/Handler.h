#pragma once
// Runs one event handler: whatever escapes it is shown in the error box and
// the program carries on.

#include <QObject>

#include <functional>

class QWidget;

namespace zor {

// Runs the handler; returns false when an error escaped it (and was shown).
bool runHandler(QWidget* parent, const std::function<void()>& handler);

// Runs the window's handler, as runHandler does, whenever the sender emits
// the signal (its arguments are not passed on).
template <class Sender, class Signal, class Window>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)())
{
    return QObject::connect(sender, signal, window,
                            [window, handler] { runHandler(window, [window, handler] { (window->*handler)(); }); });
}

} // namespace zor
