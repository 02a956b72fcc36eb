#pragma once
// Powers the machine off through systemd-logind's D-Bus API
// (org.freedesktop.login1.Manager). Every call waits for its answer, but no
// longer than the timeout; a step that fails leaves the next one free to try.

#include "platform/core/Power.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace zor {

class LogindPower final : public PowerControl {
public:
    // busAddress: a D-Bus address, or SystemBus for the machine's system bus.
    explicit LogindPower(QString busAddress = SystemBus, int timeoutMs = 5000);
    ~LogindPower() override;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    // The bus is reached and org.freedesktop.login1 has an owner or can be started.
    bool connect() override;
    // CanPowerOff answers "yes" or "challenge".
    bool mayPowerOff() override;
    // PowerOff(interactive = false) returned without an error.
    bool powerOff() override;

    static inline const QString SystemBus = QStringLiteral("system");

private:
    // The connection, made again if it is not up; it may still be down.
    QDBusConnection& bus();

    QString address_;
    int timeoutMs_;
    QString name_;
    std::optional<QDBusConnection> bus_;
};

} // namespace zor
