#pragma once
// A window that loads anew whenever the user comes back to it from another
// window of the program: the first showing, every showing after a hiding and
// every activation after another of the program's windows was active call
// back. Another application, popups and tooltips do not count, nor do the
// window's own boxes and dialogs (the windows opened over it, and whatever
// is focused while ownWindowOpen() holds): returning from its error box
// would otherwise bring another load, and another box.

#include <QObject>
#include <QScopedValueRollback>

#include <functional>

class QEvent;
class QWidget;
class QWindow;

namespace zor {

class ReturnActivation : public QObject {
public:
    // onReturn runs as a handler of the window (runHandler).
    ReturnActivation(QWidget& window, std::function<void()> onReturn);

    // Windows opened over this one that still count as other windows (the
    // event list's editors, whose closing brings a reload).
    void countAsOther(std::function<bool(const QWindow*)> other) { countsAsOther_ = std::move(other); }

    // Called by the window's event() after the window handled the event:
    // showings, hidings and activations are watched here.
    void eventHandled(const QEvent& e);

    // While the returned guard lives the window's own box or dialog runs:
    // neither it nor the return from it counts, and nothing calls back.
    [[nodiscard]] QScopedValueRollback<bool> ownWindowOpen() { return QScopedValueRollback<bool>(ownOpen_, true); }

    // Another window was active: the next activation calls back.
    void noteOtherWindowActive() { otherWindowWasActive_ = true; }
    // Calls back once the events now waiting are done, if the window is
    // visible and another window was active since the last call back.
    void checkLater();

private:
    void noteFocusWindow(QWindow* window);
    bool isOwnWindow(const QWindow* window) const;
    void activateIfReturned();

    QWidget& window_;
    std::function<void()> onReturn_;
    std::function<bool(const QWindow*)> countsAsOther_;
    // Starts set, so that the first showing calls back too.
    bool otherWindowWasActive_ = true;
    bool ownOpen_ = false;
};

} // namespace zor
