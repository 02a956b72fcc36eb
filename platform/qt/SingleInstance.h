#pragma once
// One running copy per user: the first copy claims the place, a later one
// asks it to show its main window and ends. Each system has its own way of
// finding the running copy (platform/linux: a local socket and a lock file;
// platform/windows: a named mutex and a local pipe).
// The later copy passes on the activation token it was started with, so that
// the window may take the focus where the desktop asks for one (Wayland).

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <memory>

namespace zor {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // True when no other copy runs: this one holds the place now (or, when
    // the system gives none, runs unguarded rather than not at all). False
    // when another copy of the user runs: it has been asked to show its window.
    virtual bool claim() = 0;

    // Stops answering and gives the place up, so that a copy started from now
    // on runs: called as the program ends, before its windows go.
    virtual void release() = 0;

    // The longest activation token passed on; longer ones are not.
    static constexpr int MaxActivationToken = 58;
    // A token another copy may pass on: 1 to MaxActivationToken printable
    // ASCII characters, no blank.
    static bool isActivationToken(QByteArrayView token);

    // What the running copy allows its callers (platform/qt/ShowWords.h has
    // their words). The longest line a caller may send, its newline not counted.
    static constexpr int MaxLine = 64;
    // How long a caller may keep its connection open.
    static constexpr int ConnectionLifeMs = 1000;
    // Callers served at once. A newcomer takes the place of the oldest, after
    // what that one has said is read: a flood of connections holds no more
    // of them than these, and the latest caller, the one that counts, is
    // always heard.
    static constexpr int MaxConnections = 4;

Q_SIGNALS:
    // Another copy asked this one to show its main window; activationToken is
    // the one it was started with, empty when it had none.
    void showRequested(const QByteArray& activationToken);

protected:
    using QObject::QObject;
};

// The single running copy of this system, under the user's default name.
std::unique_ptr<SingleInstance> makeSingleInstance();

} // namespace zor
