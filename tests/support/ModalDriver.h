#pragma once
// Acts on the next modal box from inside its own event loop, the way a user
// would while exec() waits. A watchdog closes a box the action left open, so a
// fault fails the test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace zor::testing {

class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> action, int watchdogMs = 5000)
        : action_(std::move(action))
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                poll_.stop();
                acted_ = true;
                action_(w);
            }
        });
        poll_.start();
        watchdog_.setInterval(watchdogMs);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            ADD_FAILURE() << "a modal box was left open";
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
        });
        watchdog_.start();
    }

    bool acted() const { return acted_; }

private:
    std::function<void(QWidget*)> action_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};

} // namespace zor::testing
