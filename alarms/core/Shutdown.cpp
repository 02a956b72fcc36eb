#include "alarms/core/Shutdown.h"

namespace zor::alarms {

namespace {

// Ends the shutdown however its steps leave, a report that throws included.
class ShutdownScope {
public:
    explicit ShutdownScope(PowerControl& power) : power_(power) {}
    ~ShutdownScope() { power_.endShutdown(); }
    ShutdownScope(const ShutdownScope&) = delete;
    ShutdownScope& operator=(const ShutdownScope&) = delete;

private:
    PowerControl& power_;
};

} // namespace

void runShutdown(PowerControl& power, const std::function<void(const std::string& message)>& report)
{
    // Asked for again while the first one still waits on the system: that one
    // is already on its way, and a second would only queue up behind it.
    if (!power.beginShutdown())
        return;
    const ShutdownScope scope(power);
    // No failure stops the sequence: each later step is still attempted.
    if (!power.connect())
        report(OpenTokenFailed);
    if (!power.mayPowerOff())
        report(AdjustPrivilegesFailed);
    if (!power.powerOff())
        report(ExitWindowsFailed);
}

} // namespace zor::alarms
