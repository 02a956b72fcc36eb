#pragma once
// One running copy per user: the first copy claims the place, a later one
// asks it to show its main window and ends. Each system has its own way of
// finding the running copy (platform/linux: a local socket and a lock file).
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
