#pragma once
// One running copy per user. The first copy listens on a local socket in the
// user's runtime folder; a later copy finds it there, asks it to show its main
// window, and ends.

#include <QObject>
#include <QString>

class QLocalServer;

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
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace zor
