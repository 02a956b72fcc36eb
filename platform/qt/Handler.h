#pragma once
// Runs one event handler: whatever escapes it is shown in the error box and
// the program carries on.

#include <QObject>

#include <functional>

class QWidget;

namespace zor {

// Runs the handler; returns false when an error escaped it (and was shown).
bool runHandler(QWidget* parent, const std::function<void()>& handler);

// The parent of a handler's error box: the window itself, none for an object
// that is no window.
inline QWidget* handlerParent(QWidget* window)
{
    return window;
}
inline QWidget* handlerParent(QObject*)
{
    return nullptr;
}

// Runs the window's (or object's) handler, as runHandler does, whenever the
// sender emits the signal (its arguments are not passed on).
template <class Sender, class Signal, class Window>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)())
{
    return QObject::connect(sender, signal, window, [window, handler] {
        runHandler(handlerParent(window), [window, handler] { (window->*handler)(); });
    });
}

} // namespace zor
