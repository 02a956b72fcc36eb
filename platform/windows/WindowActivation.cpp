// The bringing forward of a window on Windows: Qt raises it, and the window
// asks the system for the foreground itself, which it gets when the process
// that had it allowed it (platform/windows/Foreground.h, from a second start).
#include "platform/qt/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

namespace zor {

namespace {

class ForegroundActivation final : public WindowActivation {
public:
    void activate(QWidget& window, const QByteArray&) override
    {
        window.raise();
        window.activateWindow();
        // Only Qt's Windows platform has a system window behind the widget;
        // the offscreen platform of the tests has an identifier of its own.
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            return;
        const auto handle = reinterpret_cast<HWND>(window.window()->winId());
        if (::IsIconic(handle))
            ::ShowWindow(handle, SW_RESTORE);
        ::SetForegroundWindow(handle);
    }
};

ForegroundActivation foregroundActivation;

} // namespace

template <>
Slot<WindowActivation>& slotOf<WindowActivation>()
{
    static constinit Slot<WindowActivation> slot{foregroundActivation};
    return slot;
}

} // namespace zor
