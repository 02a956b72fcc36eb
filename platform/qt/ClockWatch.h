#pragma once
// Tells when the wall clock can no longer be trusted to have moved on by the
// time the timer saw pass: the wall clock was set, the zone changed, or the
// machine woke. A timer that sleeps until a wall-clock second wakes on it.
// Each system implements makeClockWatch (platform/linux, platform/windows).

#include <QObject>

#include <memory>

namespace zor {

class ClockWatch : public QObject {
    Q_OBJECT
public:
Q_SIGNALS:
    void changed();
};

// Watches this system's clock from now until the object goes.
std::unique_ptr<ClockWatch> makeClockWatch();

} // namespace zor
