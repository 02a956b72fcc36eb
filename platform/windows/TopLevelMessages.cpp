#include "platform/windows/TopLevelMessages.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace zor {

TopLevelMessages::TopLevelMessages(Handler handler) : handler_(std::move(handler))
{
    // A tool window never shows in the taskbar, even if something showed it.
    window_.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    window_.create();
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        hwnd_ = reinterpret_cast<HWND>(window_.winId());
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TopLevelMessages::~TopLevelMessages()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool TopLevelMessages::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!hwnd_ || eventType != "windows_generic_MSG")
        return false;
    // A broadcast reaches every top-level window of the program: the hidden
    // one's copy alone counts.
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.hwnd == hwnd_)
        handler_(msg);
    return false;
}

} // namespace zor
