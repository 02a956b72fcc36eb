#pragma once
// The one-second timer on the user-interface thread. Qt timers run inside
// nested event loops too, so ticks go on while a modal box is open.

#include <QObject>
#include <QTimer>

namespace zor {

class Ticker : public QObject {
    Q_OBJECT
public:
    explicit Ticker(QObject* parent = nullptr, int intervalMs = 1000);
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

Q_SIGNALS:
    void tick();

private:
    QTimer timer_;
};

} // namespace zor
