#include "widgets/ReturnActivation.h"

#include "platform/qt/Handler.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace zor {

ReturnActivation::ReturnActivation(QWidget& window, std::function<void()> onReturn)
    : window_(window), onReturn_(std::move(onReturn))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ReturnActivation::noteFocusWindow);
}

bool ReturnActivation::isOwnWindow(const QWindow* window) const
{
    const QWindow* own = window_.windowHandle();
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == own)
            return true;
    return false;
}

void ReturnActivation::noteFocusWindow(QWindow* window)
{
    // No focus window: another application took over, which does not count.
    if (!window || ownOpen_)
        return;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    if (isOwnWindow(window) && !(countsAsOther_ && countsAsOther_(window)))
        return;
    otherWindowWasActive_ = true;
}

void ReturnActivation::eventHandled(const QEvent& e)
{
    switch (e.type()) {
    case QEvent::WindowActivate: activateIfReturned(); break;
    case QEvent::Show:
        // A platform may report no new activation for a window shown again
        // while it still was the focus window, so a showing calls back by
        // itself as well, once it is done; whichever comes first does.
        checkLater();
        break;
    case QEvent::Hide:
        // Every showing calls back, whatever was active in between.
        otherWindowWasActive_ = true;
        break;
    default: break;
    }
}

void ReturnActivation::checkLater()
{
    QMetaObject::invokeMethod(this, &ReturnActivation::activateIfReturned, Qt::QueuedConnection);
}

void ReturnActivation::activateIfReturned()
{
    if (!otherWindowWasActive_ || ownOpen_ || !window_.isVisible())
        return;
    otherWindowWasActive_ = false;
    runHandler(&window_, onReturn_);
}

} // namespace zor
