#include "platform/qt/Ticker.h"

#include <algorithm>

namespace zor {

Ticker::Ticker(QObject* parent, int intervalMs) : QObject(parent), interval_(intervalMs)
{
    // Precise: the clock shown and the alarms should not drift by a coarse timer's 5 %.
    timer_.setTimerType(Qt::PreciseTimer);
    // Qt does not fire a timer again while its own timeout is still running,
    // and a tick may open a modal box. So each timeout arms the timer afresh,
    // as a new one, before it ticks: the ticks that come while a tick's box
    // is open run inside that box's event loop, and an idle second costs one
    // wakeup, with nothing posted to the event queue.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        armNext();
        Q_EMIT tick();
    });
}

void Ticker::start()
{
    tickDue_ = std::chrono::steady_clock::now();
    due_ = tickDue_ + interval_;
    timer_.start(interval_);
}

void Ticker::quietFor(std::chrono::milliseconds quiet)
{
    using namespace std::chrono;
    if (!timer_.isActive() || quiet <= interval_)
        return;
    const auto steps = (quiet + interval_ - 1ms) / interval_;
    due_ = tickDue_ + steps * interval_;
    timer_.start(std::max(0ms, ceil<milliseconds>(due_ - steady_clock::now())));
}

void Ticker::wake()
{
    if (!timer_.isActive())
        return;
    due_ = std::chrono::steady_clock::now();
    timer_.start(0);
}

void Ticker::armNext()
{
    using namespace std::chrono;
    // Due times keep their step from the start, so the ticks do not drift by
    // the time each takes to arrive; after a stall longer than a step (a slow
    // tick outside any box) the next is a whole step away.
    const steady_clock::time_point now = steady_clock::now();
    tickDue_ = due_;
    due_ += interval_;
    if (due_ <= now)
        due_ = now + interval_;
    timer_.start(ceil<milliseconds>(due_ - now));
}

} // namespace zor
