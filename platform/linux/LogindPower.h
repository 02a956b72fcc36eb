#pragma once
// Powers the machine off through systemd-logind's D-Bus API
// (org.freedesktop.login1.Manager), with sd-bus. Each step runs on a thread
// of its own while the calling thread goes on handling its timers and posted
// events in a local event loop, so the one-second tick keeps running; user
// input waits until the step is over. The steps of one shutdown share one
// deadline for their waits on the bus, from the connect to the last answer;
// a step that fails leaves the next one free to try.

#include "platform/core/Power.h"

#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zor {

class LogindPower final : public PowerControl {
public:
    // busAddress: a D-Bus address, of which only the unix: entries are tried,
    // or SystemBus for the machine's system bus (DBUS_SYSTEM_BUS_ADDRESS, else
    // the standard socket).
    // deadlineMs: what one shutdown may wait on the bus in all, or one step
    // called outside a shutdown.
    explicit LogindPower(QString busAddress = SystemBus, int deadlineMs = 3000);
    ~LogindPower() override = default;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    // false while a step is waiting: that shutdown goes on, no second one starts.
    bool beginShutdown() override;
    void endShutdown() override;

    // The bus is reached and org.freedesktop.login1 has an owner or can be started.
    bool connect() override;
    // CanPowerOff answers "yes" or "challenge".
    bool mayPowerOff() override;
    // PowerOff(interactive = false) returned without an error.
    bool powerOff() override;

    // Whether a step is waiting for its thread now.
    bool waiting() const { return waiting_; }

    static inline const QString SystemBus = QStringLiteral("system");

private:
    using Step = std::function<bool(const std::string& address, std::chrono::steady_clock::time_point deadline)>;
    // Runs the step on its own thread with the time left, waiting for it in
    // a local event loop; the time spent comes off the shutdown's deadline.
    bool run(const Step& step);

    QString address_;
    std::chrono::milliseconds deadline_;
    // The time left of each shutdown under way, the innermost last.
    std::vector<std::chrono::milliseconds> left_;
    bool waiting_ = false;
};

} // namespace zor
