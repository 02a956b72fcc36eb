#pragma once
// Brings a window of the program forward at a request from outside it: a
// second start, the click on a notice. On Wayland a window may take the focus
// only with an activation token from the desktop; the one the request came
// with is handed on. Each system gives the way it is done (platform/linux),
// used unless a test installed another.

#include "platform/core/Installable.h"

#include <QByteArray>

class QWidget;

namespace zor {

class WindowActivation {
public:
    virtual ~WindowActivation() = default;
    // Raises the shown window and asks for the focus; token: the activation
    // token of the request, empty when it has none.
    virtual void activate(QWidget& window, const QByteArray& token) = 0;
};

template <>
Slot<WindowActivation>& slotOf<WindowActivation>();

inline WindowActivation& windowActivation()
{
    return slotOf<WindowActivation>().get();
}

} // namespace zor
