#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zor {

namespace {

constexpr int ConnectWaitMs = 300;
constexpr int WriteWaitMs = 1000;

bool isShow(const QByteArray& line)
{
    return line.trimmed() == "show";
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name))
{
}

// The server is a child: it closes and removes its socket with this object.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/zoryanka.sock");
    return QDir::tempPath() + QStringLiteral("/zoryanka-%1.sock").arg(::getuid());
}

bool SingleInstance::claim()
{
    if (server_)
        return true;

    {
        QLocalSocket other;
        other.connectToServer(name_);
        if (other.waitForConnected(ConnectWaitMs)) {
            other.write("show\n");
            other.waitForBytesWritten(WriteWaitMs);
            other.disconnectFromServer();
            if (other.state() != QLocalSocket::UnconnectedState)
                other.waitForDisconnected(WriteWaitMs);
            return false;
        }
    }

    // Nobody answered: whatever socket file is there was left by a copy that
    // did not end cleanly.
    QLocalServer::removeServer(name_);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name_)) {
        // Better to run without the guard than to refuse to start.
        delete server;
        return true;
    }
    server_ = server;

    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            auto readLines = [this, s] {
                while (s->canReadLine())
                    if (isShow(s->readLine()))
                        Q_EMIT showRequested();
            };
            // The last words of a copy that ended without a newline.
            auto finish = [this, s, readLines] {
                QObject::disconnect(s, nullptr, this, nullptr);
                readLines();
                if (isShow(s->readAll()))
                    Q_EMIT showRequested();
                s->deleteLater();
            };
            connect(s, &QLocalSocket::readyRead, this, readLines);
            connect(s, &QLocalSocket::disconnected, this, finish);
            // The other copy may have written and gone before this runs.
            if (s->state() == QLocalSocket::UnconnectedState)
                finish();
            else
                readLines();
        }
    });
    return true;
}

} // namespace zor
