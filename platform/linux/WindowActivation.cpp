// The bringing forward of a window on Linux: on X by Qt alone, on Wayland
// with the request's activation token handed to Qt.
#include "platform/qt/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

namespace zor {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class QtWindowActivation final : public WindowActivation {
public:
    void activate(QWidget& window, const QByteArray& token) override
    {
        window.raise();
        if (token.isEmpty() || !onWayland()) {
            window.activateWindow();
            return;
        }
        // Qt's Wayland platform takes the token for an activation from the
        // environment, where a launcher leaves it for a program it starts.
        // It goes again at once: the programs the alarms open must not
        // inherit a token that is spent.
        qputenv("XDG_ACTIVATION_TOKEN", token);
        window.activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
};

QtWindowActivation qtActivation;

} // namespace

template <>
Slot<WindowActivation>& slotOf<WindowActivation>()
{
    static constinit Slot<WindowActivation> slot{qtActivation};
    return slot;
}

} // namespace zor
