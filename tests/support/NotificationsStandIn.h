#pragma once
// A private session bus for a test, with a stand-in for the desktop's
// notification service on it. The bus is a dbus-daemon of the test's own
// from a config of its own: no service can be started on it, and the user's
// session bus is never touched.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zor::test {

class PrivateSessionBus {
public:
    ~PrivateSessionBus()
    {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    // Starts the daemon; call through ASSERT_NO_FATAL_FAILURE.
    void start()
    {
        ASSERT_TRUE(dir_.isValid());
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(exe.isEmpty())
            << "dbus-daemon was not found in PATH; install the Debian package dbus-daemon to run these tests";
        QFile config(dir_.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n  <type>session</type>\n  <listen>unix:dir="
                     + QFile::encodeName(QDir::tempPath())
                     + "</listen>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n</busconfig>\n");
        config.close();
        daemon_.start(exe, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address=1"),
                            QStringLiteral("--nofork"), QStringLiteral("--nosyslog")});
        ASSERT_TRUE(daemon_.waitForStarted(5000)) << daemon_.errorString().toStdString();
        QByteArray out;
        while (!out.contains('\n') && daemon_.waitForReadyRead(5000))
            out += daemon_.readAllStandardOutput();
        address_ = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon printed no address: "
                                         << daemon_.readAllStandardError().toStdString();
    }

    const QString& address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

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
