#include "alarms/core/Shutdown.h"

namespace zor::alarms {

void runShutdown(PowerControl& power, const std::function<void(const std::string& message)>& report)
{
    // No failure stops the sequence: each later step is still attempted.
    if (!power.connect())
        report(OpenTokenFailed);
    if (!power.mayPowerOff())
        report(AdjustPrivilegesFailed);
    if (!power.powerOff())
        report(ExitWindowsFailed);
}

} // namespace zor::alarms
