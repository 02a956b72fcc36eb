#pragma once
// The single running copy on Windows. A named mutex in the session's own
// namespace (Local\), named with the user's SID, tells whether a copy of this
// user runs in this session: the system drops it with the last handle, so a
// copy that died leaves nothing behind. The copy that made it listens on a
// local server whose pipe only this user can open; a later copy finds the
// mutex there, says its words on the pipe and ends.
//
// The words are those of platform/qt/ShowWords.h. The running copy hangs up
// once it heard "show": the caller waits for that before it closes, since a
// pipe closed before the other end took it loses its words.

#include "platform/qt/ShowWords.h"
#include "platform/qt/SingleInstance.h"

#include <QByteArray>
#include <QString>

#include <map>

#include <windows.h>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zor {

class MutexSingleInstance final : public SingleInstance {
    Q_OBJECT
public:
    // name: the mutex's name in Local\ and the pipe's; the default is the
    // user's in this session.
    explicit MutexSingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~MutexSingleInstance() override;

    // The token a later copy passes on (empty: none, the default on Windows).
    void setActivationToken(QByteArray token) { token_ = std::move(token); }
    const QString& name() const { return name_; }

    // Holds the mutex and listens when no copy of the user runs in this
    // session; unguarded when the mutex cannot be made.
    bool claim() override;
    void release() override;

    // "zoryanka-<SID>-<session>": one copy per user and session; the pipes'
    // namespace is the machine's, so the session is part of the name.
    // Empty when the user's SID cannot be had.
    static QString defaultName();
    // The SID of the process's user as text ("S-1-5-21-..."), empty when unknown.
    static QString userSid();

private:
    struct Connection {
        ShowWordsReader words;
        QTimer* deadline = nullptr;
        quint64 order = 0;
    };

    void take();
    void hear(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString name_;
    QByteArray token_;
    HANDLE mutex_ = nullptr;
    QLocalServer* server_ = nullptr;
    std::map<QLocalSocket*, Connection> connections_;
    quint64 taken_ = 0;
};

} // namespace zor
