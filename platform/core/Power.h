#pragma once

namespace zor {

// Powering the machine off, in the three steps that the shutdown reports on.
class PowerControl {
public:
    virtual ~PowerControl() = default;

    // One shutdown's steps run between beginShutdown() and endShutdown(), and
    // a backend may give their waits on the system one deadline together.
    // false: a shutdown is already waiting on the system (this one was asked
    // for from inside that wait), so this one does not start.
    virtual bool beginShutdown() { return true; }
    virtual void endShutdown() {}

    // Reaches the service that powers the machine off; false when there is none.
    virtual bool connect() = 0;
    // Whether this user may power off now (without asking for a password).
    virtual bool mayPowerOff() = 0;
    // Starts powering off, forcing programs to close; false when refused.
    virtual bool powerOff() = 0;
};

} // namespace zor
