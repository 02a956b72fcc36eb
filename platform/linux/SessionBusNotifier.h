#pragma once
// The desktop's notifications through its notification service
// (org.freedesktop.Notifications on the session bus), with sd-bus. The call
// runs on a thread of its own and keeps to a deadline; the interface thread
// never waits for it and hears the answer through an eventfd. After a notice
// with an action the thread stays on the bus to hear the click, until the
// notice is closed, replaced or the notifier goes.

#include "platform/qt/DesktopNotifier.h"

#include <QString>

#include <memory>

class QSocketNotifier;

namespace zor {

class SessionBusNotifier final : public DesktopNotifier {
    Q_OBJECT
public:
    // busAddress: a D-Bus address, of which only the unix: entries are tried;
    // empty for the session bus of the moment (DBUS_SESSION_BUS_ADDRESS, else
    // the bus socket in XDG_RUNTIME_DIR).
    explicit SessionBusNotifier(QObject* parent = nullptr, QString busAddress = {}, int deadlineMs = 2000);
    ~SessionBusNotifier() override;
    SessionBusNotifier(const SessionBusNotifier&) = delete;
    SessionBusNotifier& operator=(const SessionBusNotifier&) = delete;

    void notify(const DesktopNotice& notice) override;

    struct Job; // what one notice's thread shares with this object

private:
    void collect();
    void leaveJob();

    QString address_;
    int deadlineMs_;
    std::shared_ptr<Job> job_;
    std::unique_ptr<QSocketNotifier> wake_;
    bool answered_ = false;
    unsigned clicksSeen_ = 0;
};

} // namespace zor
