#pragma once
// The single running copy on Linux. The first copy listens on a local socket in a
// folder only its user can reach; a later copy finds it there, asks it to show
// its main window, and ends. A lock file beside the socket, held for the whole
// run, makes copies started at the same moment take turns, so that exactly one
// of them listens. Plain Unix sockets watched by the event loop: nothing of a
// network library is needed for two words between two copies.
//
// The words are those of platform/qt/ShowWords.h.

#include "platform/qt/ShowWords.h"
#include "platform/qt/SingleInstance.h"

#include <QString>
#include <QStringList>

#include <QByteArray>

#include <map>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

class QSocketNotifier;
class QTimer;

namespace zor {

// The folders where the socket may go, best first: the user's runtime folder,
// a folder of the user's own in the temporary folder, one in the user's cache
// folder. Each is used only when it is the user's alone.
struct SocketPlaces {
    QString runtime;
    QString temp;
    QString cache;
    // The places of user: runtimeRoot/<uid>, temp, and the cache folder below
    // the home that the user database gives. Nothing comes from the session's
    // variables (XDG_RUNTIME_DIR, TMPDIR, HOME), which a login without a
    // session (su, cron) has otherwise or not at all: every copy of the user
    // finds the same folder.
    static SocketPlaces ofUser(uid_t user, const QString& runtimeRoot = QStringLiteral("/run/user"),
                               const QString& temp = QStringLiteral("/tmp"));
};

class SocketSingleInstance final : public SingleInstance {
    Q_OBJECT
public:
    // name: the socket's name; the default is per user. user: whose copies
    // count; sockets, listeners and callers of anyone else are not trusted.
    explicit SocketSingleInstance(QString name = defaultName(), uid_t user = ::getuid(), QObject* parent = nullptr);
    ~SocketSingleInstance() override;

    // The activation token a later copy passes on (empty: none); the one it
    // was started with unless set otherwise.
    void setActivationToken(QByteArray token) { token_ = std::move(token); }
    // The token this process was started with (XDG_ACTIVATION_TOKEN, else
    // DESKTOP_STARTUP_ID), or empty when it has none that may be passed on.
    static QByteArray activationTokenOfEnvironment();

    // Other sockets where a copy of the user may listen, asked before this one
    // claims: a copy started before the user's runtime folder was there (by
    // cron at boot, say) listens in the temporary folder.
    void setAlsoAsk(QStringList names) { alsoAsk_ = std::move(names); }
    const QString& name() const { return name_; }

    // Listens when no other copy answers; unguarded when the socket cannot be made.
    bool claim() override;
    void release() override;

    // The socket in the first private folder of the user's places; empty when
    // none is private, and then a copy runs unguarded. A sandbox (the tests)
    // names a runtime folder of its own in ZORYANKA_RUNTIME_DIR instead of the
    // user's, so that its copies meet neither the user's nor another sandbox's.
    static QString defaultName();
    static QString nameIn(const SocketPlaces& places, uid_t user);
    // The sockets in the places' folders other than name's that are private
    // to user already; none is made.
    static QStringList othersIn(const SocketPlaces& places, uid_t user, const QString& name);

    // How long the copy stops taking callers when the process is out of
    // descriptors, rather than being woken again at once for the same caller.
    static constexpr int OutOfDescriptorsPauseMs = 100;

private:
    struct Connection {
        ShowWordsReader words;
        QSocketNotifier* notifier = nullptr;
        QTimer* deadline = nullptr;
        // Counts the connections taken, so the oldest is the lowest.
        quint64 order = 0;
    };
    using Shows = ShowWordsReader::Shows;

    enum class Lock { Held, Busy, None };
    Lock takeLock();
    void releaseLock();
    void acceptSome();
    void pauseListening();
    void readFrom(int fd);
    // Reads what the caller at fd has sent and adds the tokens of its shows;
    // drops the connection when the caller has gone or said too much.
    void hear(int fd, Shows& shows);
    void dropOldest(Shows& shows);
    void drop(int fd);
    void emitShows(const Shows& shows);

    QString name_;
    QStringList alsoAsk_;
    uid_t user_;
    QByteArray token_ = activationTokenOfEnvironment();
    int lock_ = -1;
    int listener_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::map<int, Connection> connections_;
    quint64 taken_ = 0;
    QTimer* resume_ = nullptr;
};

} // namespace zor
