#pragma once
// The one-second timer on the user-interface thread. Qt timers run inside
// nested event loops too, so ticks go on while a modal box is open, also one
// that a tick itself opened.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace zor {

class Ticker : public QObject {
    Q_OBJECT
public:
    explicit Ticker(QObject* parent = nullptr, int intervalMs = 1000);
    void start();
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    int interval() const { return interval_.count(); }

Q_SIGNALS:
    void tick();

private:
    void armNext();

    QTimer timer_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point due_; // when the coming tick is due
};

} // namespace zor
