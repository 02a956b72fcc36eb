#pragma once
// Tells when the wall clock was set, the time zone changed, or the machine
// woke, so that whatever keeps the time of day (the clock strip, the next
// midnight) reads the clock afresh. Each system makes its own.

#include <QObject>

#include <memory>

namespace zor {

class ClockWatch : public QObject {
    Q_OBJECT
public:
Q_SIGNALS:
    void changed();
};

std::unique_ptr<ClockWatch> makeClockWatch();

} // namespace zor
