#pragma once
// The messages that Windows sends to top-level windows alone (the end of the
// session, a clock set, the machine waking): a program that lives in the
// notification area may have no such window at all, so this makes one, a
// hidden window of Qt's that is never shown, and hands each message that
// reaches it through Qt's native event filter to a handler. The message goes
// on to Qt afterwards, which gives the system its answer.

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <functional>

#include <windows.h>

namespace zor {

class TopLevelMessages final : public QAbstractNativeEventFilter {
public:
    using Handler = std::function<void(const MSG& message)>;

    explicit TopLevelMessages(Handler handler);
    ~TopLevelMessages() override;
    TopLevelMessages(const TopLevelMessages&) = delete;
    TopLevelMessages& operator=(const TopLevelMessages&) = delete;

    // The hidden window (null where the platform makes no native windows).
    HWND window() const { return hwnd_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    Handler handler_;
    QWindow window_;
    HWND hwnd_ = nullptr;
};

} // namespace zor
