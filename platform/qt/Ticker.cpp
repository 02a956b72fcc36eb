#include "platform/qt/Ticker.h"

namespace zor {

Ticker::Ticker(QObject* parent, int intervalMs) : QObject(parent)
{
    // Precise: the clock shown and the alarms should not drift by a coarse timer's 5 %.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &Ticker::tick);
}

} // namespace zor
