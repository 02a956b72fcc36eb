#include "platform/qt/Ticker.h"

namespace zor {

Ticker::Ticker(QObject* parent, int intervalMs) : QObject(parent)
{
    // Precise: the clock shown and the alarms should not drift by a coarse timer's 5 %.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    // Qt does not fire a timer again while its own timeout is still running,
    // and a tick may open a modal box. So the timeout only posts the tick:
    // the timer is free at once, and the ticks that come while a tick's box is
    // open run inside that box's event loop.
    // A tick posted just before stop() is dropped when it arrives.
    connect(&timer_, &QTimer::timeout, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (timer_.isActive())
                    Q_EMIT tick();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zor
