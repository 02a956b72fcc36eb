#pragma once
// A stand-in for the desktop's notification service, for a test's private
// session bus.

#include "tests/support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zor::test {

// Records every Notify and answers it with a new id, or not at all when told
// to keep silent.
class NotificationsStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        int expireTimeout = 0;
        // The "image-data" hint's width and height and its bytes; 0 without one.
        int imageWidth = 0, imageHeight = 0;
        qsizetype imageBytes = 0;
    };

    std::vector<Call> calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void setSilent(bool silent)
    {
        QMutexLocker lock(&mutex_);
        silent_ = silent;
    }

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        QMutexLocker lock(&mutex_);
        Call call{appName, replacesId, appIcon, summary, body, actions, expireTimeout};
        if (hints.contains(QStringLiteral("image-data"))) {
            const QDBusArgument image = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
            int rowBytes = 0, bits = 0, channels = 0;
            bool alpha = false;
            QByteArray bytes;
            image.beginStructure();
            image >> call.imageWidth >> call.imageHeight >> rowBytes >> alpha >> bits >> channels >> bytes;
            image.endStructure();
            call.imageBytes = bytes.size();
        }
        calls_.push_back(call);
        if (silent_)
            setDelayedReply(true); // and never answer
        return static_cast<uint>(calls_.size()) + 100;
    }

private:
    mutable QMutex mutex_;
    std::vector<Call> calls_;
    bool silent_ = false;
};

// The stand-in on its own connection, served by a thread of its own so that
// it answers whatever the test's thread is doing.
class NotificationsService {
public:
    static inline const QString Connection = QStringLiteral("notifications-standin");
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString Interface = QStringLiteral("org.freedesktop.Notifications");

    explicit NotificationsService(const QString& address) : standIn_(std::make_unique<NotificationsStandIn>())
    {
        thread_.start();
        standIn_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            standIn_.get(),
            [this, address] {
                QDBusConnection c = QDBusConnection::connectToBus(address, Connection);
                registered_ = c.isConnected() && c.registerObject(Path, standIn_.get(), QDBusConnection::ExportAllSlots)
                              && c.registerService(Interface);
            },
            Qt::BlockingQueuedConnection);
    }
    ~NotificationsService()
    {
        QMetaObject::invokeMethod(
            standIn_.get(), [] { QDBusConnection::disconnectFromBus(Connection); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    NotificationsService(const NotificationsService&) = delete;
    NotificationsService& operator=(const NotificationsService&) = delete;

    bool registered() const { return registered_; }
    NotificationsStandIn& standIn() { return *standIn_; }

    // The desktop's signals about a notice, broadcast as the service sends them.
    void sendActionInvoked(uint id, const QString& key) { emitSignal(QStringLiteral("ActionInvoked"), {id, key}); }
    void sendClosed(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

private:
    void emitSignal(const QString& name, const QVariantList& args)
    {
        QMetaObject::invokeMethod(
            standIn_.get(),
            [name, args] {
                QDBusMessage m = QDBusMessage::createSignal(Path, Interface, name);
                m.setArguments(args);
                QDBusConnection(Connection).send(m);
            },
            Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    std::unique_ptr<NotificationsStandIn> standIn_; // goes first, once the thread has stopped
    bool registered_ = false;
};

} // namespace zor::test
