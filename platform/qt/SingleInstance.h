#pragma once
// One running copy per user. The first copy listens on a local socket in the
// user's runtime folder; a later copy finds it there, asks it to show its main
// window, and ends. Plain Unix sockets watched by the event loop: nothing of
// a network library is needed for one word between two copies.

#include <QObject>
#include <QString>

#include <QByteArray>

#include <map>

class QSocketNotifier;

namespace zor {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the socket's name; the default is per user.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs: this one now listens. False when another
    // copy answered; it has been asked to show its window.
    bool claim();

    static QString defaultName();

Q_SIGNALS:
    // Another copy asked this one to show its main window.
    void showRequested();

private:
    void acceptAll();
    void readFrom(int fd);

    QString name_;
    int listener_ = -1;
    QSocketNotifier* listening_ = nullptr;
    // Open connections, each with what it has sent short of a newline.
    std::map<int, QByteArray> connections_;
};

} // namespace zor
