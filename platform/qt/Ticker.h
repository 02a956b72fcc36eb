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
    // From within a tick: the next one comes `quiet` after this one was due,
    // rounded up to a whole step, instead of one step later; outside a tick,
    // after the latest one (or the start).
    void quietFor(std::chrono::milliseconds quiet);
    // A tick as soon as the event loop turns, the steps going on from it;
    // for what a quiet wait did not foresee.
    void wake();
    // When the coming tick is due.
    std::chrono::steady_clock::time_point nextDue() const { return due_; }

Q_SIGNALS:
    void tick();

private:
    void armNext();

    QTimer timer_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point due_;     // when the coming tick is due
    std::chrono::steady_clock::time_point tickDue_; // when the latest tick was due
};

} // namespace zor
