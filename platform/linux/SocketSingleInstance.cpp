#include "platform/linux/SocketSingleInstance.h"

#include "platform/linux/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace zor {

namespace {

// Every wait is short, so that a start never hangs on another copy: the
// longest, with the lock held by a copy that does not answer, stays under
// a second.
constexpr int ConnectWaitMs = 200;
constexpr int WriteWaitMs = 200;
constexpr auto LockWait = std::chrono::milliseconds(500);
constexpr auto RetryPause = std::chrono::milliseconds(10);
constexpr auto ConnectPause = std::chrono::milliseconds(2);
// Callers that wait for the running copy to take them, beyond those it serves.
constexpr int Backlog = 64;
// Reads per wake-up of one connection; the event loop comes back for the rest.
constexpr int ReadsPerWake = 16;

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

bool fitsAnAddress(const QString& name)
{
    sockaddr_un addr;
    return addressOf(name, addr);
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

// True when the process at the other end of the connection fd runs as user.
bool peerIs(int fd, uid_t user)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == user;
}

// True when the file at path is a socket that user made.
bool socketOf(const char* path, uid_t user)
{
    struct stat st {};
    return ::lstat(path, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == user;
}

// Connects fd to addr. A local socket connects at once or not at all:
// EAGAIN says the running copy's queue of callers is full for the moment, so
// the connect is tried again until ms have passed.
bool connectWithin(int fd, const sockaddr_un& addr, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ConnectPause);
    }
}

// Asks a copy of user listening at addr to show its window, passing on token
// when it may be; false when none answers, or when it closed the connection
// before it had the words. A socket or a listener of anyone else is not
// spoken to.
bool askToShow(const sockaddr_un& addr, uid_t user, const QByteArray& token)
{
    if (!socketOf(addr.sun_path, user))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answered = connectWithin(fd, addr, ConnectWaitMs) && peerIs(fd, user);
    if (answered) {
        const QByteArray words = showWords(token);
        std::size_t sent = 0;
        while (sent < std::size_t(words.size())) {
            const ssize_t n = ::send(fd, words.constData() + sent, std::size_t(words.size()) - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && errno == EAGAIN && writable(fd, WriteWaitMs))
                continue;
            else
                break;
        }
        answered = sent == std::size_t(words.size());
    }
    ::close(fd);
    return answered;
}

} // namespace

SocketPlaces SocketPlaces::ofUser(uid_t user, const QString& runtimeRoot, const QString& temp)
{
    SocketPlaces places{QDir(runtimeRoot).filePath(QString::number(user)), temp, {}};
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        places.cache = QDir(QFile::decodeName(found->pw_dir)).filePath(QStringLiteral(".cache"));
    return places;
}

QByteArray SocketSingleInstance::activationTokenOfEnvironment()
{
    // The Wayland token first; a launcher that knows only X startup
    // notification gives the same token as the startup id.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (!token.isEmpty())
            return isActivationToken(token) ? token : QByteArray();
    }
    return {};
}

std::unique_ptr<SingleInstance> makeSingleInstance()
{
    const uid_t user = ::getuid();
    auto instance = std::make_unique<SocketSingleInstance>(SocketSingleInstance::defaultName(), user);
    // A sandbox's copies meet each other only.
    if (qEnvironmentVariableIsEmpty("ZORYANKA_RUNTIME_DIR"))
        instance->setAlsoAsk(SocketSingleInstance::othersIn(SocketPlaces::ofUser(user), user, instance->name()));
    return instance;
}

SocketSingleInstance::SocketSingleInstance(QString name, uid_t user, QObject* parent)
    : SingleInstance(parent), name_(std::move(name)), user_(user)
{
}

// The socket and its file go with this object, and then the lock, so that the
// next copy claims.
SocketSingleInstance::~SocketSingleInstance()
{
    release();
}

void SocketSingleInstance::release()
{
    for (const auto& [fd, connection] : connections_) {
        delete connection.notifier;
        delete connection.deadline;
        ::close(fd);
    }
    connections_.clear();
    delete resume_;
    resume_ = nullptr;
    if (listener_ >= 0) {
        delete listening_;
        listening_ = nullptr;
        ::close(listener_);
        ::unlink(QFile::encodeName(name_).constData());
        listener_ = -1;
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

QString SocketSingleInstance::defaultName()
{
    const uid_t user = ::getuid();
    SocketPlaces places = SocketPlaces::ofUser(user);
    if (const QString sandbox = qEnvironmentVariable("ZORYANKA_RUNTIME_DIR"); !sandbox.isEmpty())
        places.runtime = sandbox;
    return nameIn(places, user);
}

namespace {

QString socketIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("zoryanka.sock"));
}

// The folders of places that the program makes itself when they are missing.
std::array<QString, 2> madeFolders(const SocketPlaces& places, uid_t user)
{
    return {places.temp.isEmpty() ? QString() : QDir(places.temp).filePath(QStringLiteral("zoryanka-%1").arg(user)),
            places.cache.isEmpty() ? QString() : QDir(places.cache).filePath(QStringLiteral("zoryanka-run"))};
}

} // namespace

QString SocketSingleInstance::nameIn(const SocketPlaces& places, uid_t user)
{
    if (isPrivateFolder(places.runtime, user) && fitsAnAddress(socketIn(places.runtime)))
        return socketIn(places.runtime);
    for (const QString& folder : madeFolders(places, user))
        if (!folder.isEmpty() && fitsAnAddress(socketIn(folder)) && makePrivateFolder(folder, user))
            return socketIn(folder);
    return {};
}

QStringList SocketSingleInstance::othersIn(const SocketPlaces& places, uid_t user, const QString& name)
{
    const auto made = madeFolders(places, user);
    QStringList others;
    for (const QString& folder : {places.runtime, made[0], made[1]})
        if (isPrivateFolder(folder, user) && socketIn(folder) != name && fitsAnAddress(socketIn(folder)))
            others.append(socketIn(folder));
    return others;
}

// Opens the lock file beside the socket and takes its lock without waiting.
// Held: this copy holds it now. Busy: another copy does. None: there is no
// lock to be had (the file cannot be made, or is not the user's), and copies
// go unordered as they would without one.
SocketSingleInstance::Lock SocketSingleInstance::takeLock()
{
    const QByteArray path = QFile::encodeName(name_ + QStringLiteral(".lock"));
    // A lock file removed and made anew since it was opened orders nothing:
    // the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (lock_ < 0) {
            lock_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
            if (lock_ < 0)
                return Lock::None;
            struct stat st {};
            if (::fstat(lock_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != user_) {
                releaseLock();
                return Lock::None;
            }
        }
        if (::flock(lock_, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::None;
        struct stat held {}, there {};
        if (::fstat(lock_, &held) == 0 && ::stat(path.constData(), &there) == 0 && held.st_dev == there.st_dev
            && held.st_ino == there.st_ino)
            return Lock::Held;
        releaseLock();
    }
    return Lock::None;
}

void SocketSingleInstance::releaseLock()
{
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

bool SocketSingleInstance::claim()
{
    if (listener_ >= 0)
        return true;
    sockaddr_un addr;
    // Better to run without the guard than to refuse to start.
    if (!addressOf(name_, addr))
        return true;

    // Another copy holds the lock: one that is starting listens in a moment,
    // one that runs listens already. It is asked to show until it answers.
    const auto deadline = std::chrono::steady_clock::now() + LockWait;
    while (takeLock() == Lock::Busy) {
        if (askToShow(addr, user_, token_)) {
            releaseLock();
            return false;
        }
        // The holder runs but cannot be reached: a second copy would fire
        // every alarm twice, so this one gives way all the same.
        if (std::chrono::steady_clock::now() >= deadline) {
            releaseLock();
            return false;
        }
        std::this_thread::sleep_for(RetryPause);
    }
    // A copy that runs without the lock (there is none to be had) answers
    // too, and so does one that took its lock in another folder.
    bool answered = askToShow(addr, user_, token_);
    for (const QString& other : alsoAsk_) {
        sockaddr_un otherAddr;
        answered = answered || (addressOf(other, otherAddr) && askToShow(otherAddr, user_, token_));
    }
    if (answered) {
        releaseLock();
        return false;
    }

    // Nobody answered: whatever is at the path was left by a copy that did not
    // end cleanly, or is not this user's and so is no copy of theirs. It goes;
    // where it cannot, the bind fails and this copy runs unguarded. The lock
    // stays held either way, for the whole run.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, Backlog) != 0) {
        ::close(fd);
        return true;
    }
    ::chmod(addr.sun_path, S_IRUSR | S_IWUSR);
    listener_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SocketSingleInstance::acceptSome);
    return true;
}

// Takes the callers waiting, a few per wake-up, so that those already taken
// are read in between; the notifier comes back for the rest.
void SocketSingleInstance::acceptSome()
{
    Shows shows;
    for (int taken = 0; taken < MaxConnections; ++taken) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // The caller stays queued and the listener readable: without a
            // pause this would run again at once, and again.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseListening();
            break; // EAGAIN: no more for now
        }
        // Only this user's copies may ask.
        if (!peerIs(fd, user_)) {
            ::close(fd);
            continue;
        }
        if (connections_.size() >= std::size_t(MaxConnections))
            dropOldest(shows);
        Connection& connection = connections_[fd];
        connection.order = ++taken_;
        connection.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(connection.notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        // A copy says its word at once; one that keeps silent is not waited for.
        connection.deadline = new QTimer(this);
        connection.deadline->setSingleShot(true);
        connect(connection.deadline, &QTimer::timeout, this, [this, fd] { drop(fd); });
        connection.deadline->start(ConnectionLifeMs);
        // The other copy may have written and gone before this runs.
        hear(fd, shows);
    }
    emitShows(shows);
}

void SocketSingleInstance::pauseListening()
{
    if (!listening_)
        return;
    listening_->setEnabled(false);
    if (!resume_) {
        resume_ = new QTimer(this);
        resume_->setSingleShot(true);
        connect(resume_, &QTimer::timeout, this, [this] {
            if (listening_)
                listening_->setEnabled(true);
        });
    }
    resume_->start(OutOfDescriptorsPauseMs);
}

void SocketSingleInstance::readFrom(int fd)
{
    Shows shows;
    hear(fd, shows);
    emitShows(shows);
}

void SocketSingleInstance::hear(int fd, Shows& shows)
{
    const auto open = connections_.find(fd);
    if (open == connections_.end())
        return;
    ShowWordsReader& words = open->second.words;
    char chunk[256];
    bool gone = false;
    for (int reads = 0; reads < ReadsPerWake && !gone;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        ++reads;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0) {
            // The other copy has gone (or the connection broke).
            words.end(shows);
            gone = true;
            break;
        }
        gone = !words.read(QByteArrayView(chunk, n), shows);
    }
    if (gone)
        drop(fd);
}

void SocketSingleInstance::dropOldest(Shows& shows)
{
    const auto oldest = std::min_element(connections_.begin(), connections_.end(), [](const auto& a, const auto& b) {
        return a.second.order < b.second.order;
    });
    if (oldest == connections_.end())
        return;
    const int fd = oldest->first;
    hear(fd, shows);
    drop(fd);
}

// Last, when the connections' state is settled: a handler may run a loop of
// its own, in which the copy takes and reads callers again.
void SocketSingleInstance::emitShows(const Shows& shows)
{
    for (const QByteArray& token : shows)
        Q_EMIT showRequested(token);
}

void SocketSingleInstance::drop(int fd)
{
    const auto open = connections_.find(fd);
    if (open == connections_.end())
        return;
    // The notifier or the timer may be what called; they go when it is done.
    open->second.notifier->setEnabled(false);
    open->second.notifier->deleteLater();
    open->second.deadline->stop();
    open->second.deadline->deleteLater();
    connections_.erase(open);
    ::close(fd);
}

} // namespace zor
