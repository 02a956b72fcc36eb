#include "platform/windows/MutexSingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zor {

namespace {

// Every wait is short, so that a start never hangs on another copy.
constexpr int ConnectWaitMs = 200;
constexpr int WriteWaitMs = 200;
// A pipe closed before the running copy took the connection loses what was
// written on it: the caller waits this long for the copy to hang up first.
constexpr int HearWaitMs = 1000;
constexpr auto AskWait = std::chrono::milliseconds(500);
constexpr auto RetryPause = std::chrono::milliseconds(10);

LPCWSTR wide(const QString& text)
{
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

// Asks the copy listening at name to show its window; false when none
// answers or the words did not all go.
bool askToShow(const QString& name, const QByteArray& token)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectWaitMs))
        return false;
    // The running copy is in the background: this one, just started by the
    // user, lets it bring its window to the front.
    ::AllowSetForegroundWindow(ASFW_ANY);
    const QByteArray words = showWords(token);
    const bool written =
        socket.write(words) == words.size() && (socket.bytesToWrite() == 0 || socket.waitForBytesWritten(WriteWaitMs));
    if (written)
        socket.waitForDisconnected(HearWaitMs);
    socket.abort();
    return written;
}

} // namespace

std::unique_ptr<SingleInstance> makeSingleInstance()
{
    return std::make_unique<MutexSingleInstance>();
}

QString MutexSingleInstance::userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QString sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        LPWSTR text = nullptr;
        if (::ConvertSidToStringSidW(user->User.Sid, &text)) {
            sid = QString::fromWCharArray(text);
            ::LocalFree(text);
        }
    }
    ::CloseHandle(token);
    return sid;
}

QString MutexSingleInstance::defaultName()
{
    const QString sid = userSid();
    if (sid.isEmpty())
        return {};
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return QStringLiteral("zoryanka-%1-%2").arg(sid).arg(session);
}

MutexSingleInstance::MutexSingleInstance(QString name, QObject* parent) : SingleInstance(parent), name_(std::move(name))
{
}

MutexSingleInstance::~MutexSingleInstance()
{
    release();
}

void MutexSingleInstance::release()
{
    for (auto& [socket, connection] : connections_) {
        delete connection.deadline;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    connections_.clear();
    delete server_;
    server_ = nullptr;
    if (mutex_)
        ::CloseHandle(mutex_);
    mutex_ = nullptr;
}

bool MutexSingleInstance::claim()
{
    if (mutex_)
        return true;
    // Better to run without the guard than to refuse to start.
    if (name_.isEmpty())
        return true;
    const QString mutexName = QStringLiteral("Local\\") + name_;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, wide(mutexName));
    const DWORD error = ::GetLastError();
    if (!mutex && error != ERROR_ACCESS_DENIED)
        return true;
    if (!mutex || error == ERROR_ALREADY_EXISTS) {
        // Another copy holds it (denied: one of the user's that runs
        // elevated). One that is starting listens in a moment; a copy that
        // cannot be reached is given way to all the same, since a second one
        // would fire every alarm twice.
        if (mutex)
            ::CloseHandle(mutex);
        const auto deadline = std::chrono::steady_clock::now() + AskWait;
        while (!askToShow(name_, token_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(RetryPause);
        return false;
    }
    mutex_ = mutex;
    server_ = new QLocalServer(this);
    // The pipe's access list names this user alone.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // The mutex is held all the same: later copies give way.
        delete server_;
        server_ = nullptr;
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, &MutexSingleInstance::take);
    return true;
}

void MutexSingleInstance::take()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (connections_.size() >= std::size_t(MaxConnections)) {
            const auto oldest =
                std::min_element(connections_.begin(), connections_.end(),
                                 [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
            QLocalSocket* old = oldest->first;
            hear(old);
            drop(old);
        }
        Connection& connection = connections_[socket];
        connection.order = ++taken_;
        // A copy says its word at once; one that keeps silent is not waited for.
        connection.deadline = new QTimer(this);
        connection.deadline->setSingleShot(true);
        connect(connection.deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
        connection.deadline->start(ConnectionLifeMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { hear(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            hear(socket);
            drop(socket);
        });
        // The other copy may have written and gone before this runs.
        hear(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            drop(socket);
    }
}

void MutexSingleInstance::hear(QLocalSocket* socket)
{
    const auto open = connections_.find(socket);
    if (open == connections_.end())
        return;
    ShowWordsReader& words = open->second.words;
    ShowWordsReader::Shows shows;
    const bool tooLong = !words.read(socket->readAll(), shows);
    // The last words of a copy that ended without a newline.
    if (!tooLong && socket->state() != QLocalSocket::ConnectedState)
        words.end(shows);
    // The running copy hangs up once it heard a show, which tells the
    // caller that its words have arrived.
    if (tooLong || !shows.empty())
        drop(socket);
    // Last, when the state is settled: a handler may run a loop of its own.
    for (const QByteArray& token : shows)
        Q_EMIT showRequested(token);
}

void MutexSingleInstance::drop(QLocalSocket* socket)
{
    const auto open = connections_.find(socket);
    if (open == connections_.end())
        return;
    // The timer or the socket may be what called; they go when it is done.
    open->second.deadline->stop();
    open->second.deadline->deleteLater();
    connections_.erase(open);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace zor
