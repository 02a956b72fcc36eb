#include "platform/qt/LogindPower.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace zor {

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString Login1Path = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");

const QString Bus = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");

// Named connections are shared per name; each instance keeps its own.
QString uniqueConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("zor-logind-%1").arg(++next);
}

// On a connection that is down this answers with an error at once.
QDBusMessage call(QDBusConnection& bus, const QDBusMessage& message, int timeoutMs)
{
    return bus.call(message, QDBus::Block, timeoutMs);
}

bool answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

LogindPower::LogindPower(QString busAddress, int timeoutMs)
    : address_(std::move(busAddress)), timeoutMs_(timeoutMs), name_(uniqueConnectionName())
{
}

LogindPower::~LogindPower()
{
    if (bus_)
        QDBusConnection::disconnectFromBus(name_);
}

QDBusConnection& LogindPower::bus()
{
    if (bus_ && bus_->isConnected())
        return *bus_;
    // A connection that failed or dropped stays registered under its name
    // until it is let go; only then does connectToBus try afresh.
    if (bus_) {
        bus_.reset();
        QDBusConnection::disconnectFromBus(name_);
    }
    bus_ = address_ == SystemBus ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)
                                 : QDBusConnection::connectToBus(address_, name_);
    return *bus_;
}

bool LogindPower::connect()
{
    QDBusConnection& b = bus();
    if (!b.isConnected())
        return false;
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(Bus, BusPath, Bus, QStringLiteral("NameHasOwner"));
    hasOwner << Login1;
    const QDBusMessage owned = call(b, hasOwner, timeoutMs_);
    if (answered(owned) && owned.arguments().value(0).toBool())
        return true;
    // Not running yet, but the bus would start it on the first call.
    const QDBusMessage activatable =
        call(b, QDBusMessage::createMethodCall(Bus, BusPath, Bus, QStringLiteral("ListActivatableNames")), timeoutMs_);
    return answered(activatable) && activatable.arguments().value(0).toStringList().contains(Login1);
}

bool LogindPower::mayPowerOff()
{
    const QDBusMessage reply =
        call(bus(), QDBusMessage::createMethodCall(Login1, Login1Path, Manager, QStringLiteral("CanPowerOff")), timeoutMs_);
    if (!answered(reply))
        return false;
    const QString answer = reply.arguments().value(0).toString();
    return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
}

bool LogindPower::powerOff()
{
    QDBusMessage message = QDBusMessage::createMethodCall(Login1, Login1Path, Manager, QStringLiteral("PowerOff"));
    message << false; // not interactive: never wait for a password prompt
    return answered(call(bus(), message, timeoutMs_));
}

} // namespace zor
