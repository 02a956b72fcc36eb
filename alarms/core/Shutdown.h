#pragma once
// The system shutdown: every step is attempted, and each failed step is
// reported with its own message (UTF-8) before the next one runs. A shutdown
// asked for while another one waits on the system does nothing.

#include "platform/core/Power.h"

#include <functional>
#include <string>

namespace zor::alarms {

inline const std::string OpenTokenFailed = "Ошибка при выполннии OpenProcessToken";
inline const std::string AdjustPrivilegesFailed = "Ошибка при выполннии AdjustTokenPrivileges";
inline const std::string ExitWindowsFailed = "Ошибка при выполннии ExitWindowsEx";

void runShutdown(PowerControl& power, const std::function<void(const std::string& message)>& report);

} // namespace zor::alarms
