#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor {

namespace {

constexpr int ConnectWaitMs = 300;
constexpr int WriteWaitMs = 1000;

bool isShow(const QByteArray& line)
{
    return line.trimmed() == "show";
}

// The socket's address, or false when the path does not fit in one.
bool addressOf(const QString& name, sockaddr_un& addr)
{
    const QByteArray path = QFile::encodeName(name);
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Waits up to ms for fd to become writable.
bool writable(int fd, int ms)
{
    pollfd p{fd, POLLOUT, 0};
    int rc = 0;
    do
        rc = ::poll(&p, 1, ms);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & POLLOUT);
}

// Asks a copy listening at addr to show its window; false when none answers.
bool askToShow(const sockaddr_un& addr)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && writable(fd, ConnectWaitMs)) {
        int error = 0;
        socklen_t len = sizeof error;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (connected) {
        static const char word[] = "show\n";
        std::size_t sent = 0;
        while (sent < sizeof word - 1) {
            const ssize_t n = ::send(fd, word + sent, sizeof word - 1 - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && errno == EAGAIN && writable(fd, WriteWaitMs))
                continue;
            else
                break;
        }
    }
    ::close(fd);
    return connected;
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name))
{
}

// The socket and its file go with this object, so that the next copy claims.
SingleInstance::~SingleInstance()
{
    for (const auto& [fd, unread] : connections_)
        ::close(fd);
    if (listener_ >= 0) {
        delete listening_;
        ::close(listener_);
        ::unlink(QFile::encodeName(name_).constData());
    }
}

QString SingleInstance::defaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/zoryanka.sock");
    return QDir::tempPath() + QStringLiteral("/zoryanka-%1.sock").arg(::getuid());
}

bool SingleInstance::claim()
{
    if (listener_ >= 0)
        return true;
    sockaddr_un addr;
    // Better to run without the guard than to refuse to start.
    if (!addressOf(name_, addr))
        return true;
    if (askToShow(addr))
        return false;

    // Nobody answered: whatever socket file is there was left by a copy that
    // did not end cleanly.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return true;
    }
    // Only this user may talk to it.
    ::chmod(addr.sun_path, S_IRUSR | S_IWUSR);
    listener_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
    return true;
}

void SingleInstance::acceptAll()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: no more for now
        }
        connections_.emplace(fd, QByteArray());
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        // The other copy may have written and gone before this runs.
        readFrom(fd);
    }
}

void SingleInstance::readFrom(int fd)
{
    const auto open = connections_.find(fd);
    if (open == connections_.end())
        return;
    QByteArray& buffer = open->second;
    char chunk[256];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, n);
            qsizetype end = 0;
            while ((end = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(end + 1);
                buffer.remove(0, end + 1);
                if (isShow(line))
                    Q_EMIT showRequested();
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        break; // the other copy has gone (or the connection broke)
    }
    // The last words of a copy that ended without a newline.
    const QByteArray last = buffer;
    for (auto* n : findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly))
        if (n != listening_ && n->socket() == fd) {
            n->setEnabled(false);
            n->deleteLater();
        }
    connections_.erase(fd);
    ::close(fd);
    if (isShow(last))
        Q_EMIT showRequested();
}

} // namespace zor
