#include "platform/windows/TokenPower.h"

#include "platform/qt/SystemServices.h"

namespace zor {

const TokenPower::Calls TokenPower::System{
    &::GetCurrentProcess, &::OpenProcessToken, &::LookupPrivilegeValueW, &::AdjustTokenPrivileges,
    &::GetLastError,      &::ExitWindowsEx,    &::CloseHandle,
};

std::unique_ptr<PowerControl> makePower()
{
    return std::make_unique<TokenPower>();
}

TokenPower::~TokenPower()
{
    closeToken();
}

void TokenPower::closeToken()
{
    if (token_)
        calls_.closeHandle(token_);
    token_ = nullptr;
}

void TokenPower::endShutdown()
{
    closeToken();
}

bool TokenPower::connect()
{
    // A shutdown started from inside another one's message box takes the
    // token anew; the privilege, once enabled, stays with the process.
    closeToken();
    HANDLE token = nullptr;
    if (!calls_.openProcessToken(calls_.currentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    token_ = token;
    return true;
}

bool TokenPower::mayPowerOff()
{
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // A failed look-up leaves the identifier zero, which the adjustment
    // then refuses: its error is the one reported.
    calls_.lookupPrivilegeValue(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
    // Without a token the adjustment fails with an invalid handle.
    const BOOL adjusted = calls_.adjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr);
    const DWORD error = calls_.lastError();
    return adjusted && error == ERROR_SUCCESS;
}

bool TokenPower::powerOff()
{
    return calls_.exitWindowsEx(ExitFlags, ExitReason) != 0;
}

} // namespace zor
