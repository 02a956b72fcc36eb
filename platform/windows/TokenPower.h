#pragma once
// Powers the machine off on Windows: the shutdown privilege is enabled in the
// process's token, then ExitWindowsEx is asked to power off, forcing programs
// to close. The three steps are those the shutdown reports on: the token, the
// privilege, the exit. Every Win32 call goes through a table that tests
// replace, so that no test ever powers the machine off.

#include "platform/core/Power.h"

#include <windows.h>

namespace zor {

class TokenPower final : public PowerControl {
public:
    struct Calls {
        HANDLE(WINAPI* currentProcess)();
        BOOL(WINAPI* openProcessToken)(HANDLE process, DWORD access, PHANDLE token);
        BOOL(WINAPI* lookupPrivilegeValue)(LPCWSTR system, LPCWSTR name, PLUID luid);
        BOOL(WINAPI* adjustTokenPrivileges)
        (HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES privileges, DWORD previousLength, PTOKEN_PRIVILEGES previous,
         PDWORD returned);
        DWORD(WINAPI* lastError)();
        BOOL(WINAPI* exitWindowsEx)(UINT flags, DWORD reason);
        BOOL(WINAPI* closeHandle)(HANDLE handle);
    };
    // The system's own calls.
    static const Calls System;

    // What powerOff() asks of ExitWindowsEx: power off, forcing programs to
    // close, as a planned shutdown.
    static constexpr UINT ExitFlags = EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE;
    static constexpr DWORD ExitReason = SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

    explicit TokenPower(const Calls& calls = System) : calls_(calls) {}
    ~TokenPower() override;
    TokenPower(const TokenPower&) = delete;
    TokenPower& operator=(const TokenPower&) = delete;

    void endShutdown() override;
    // Opens the process's token for adjusting its privileges.
    bool connect() override;
    // Enables the shutdown privilege in that token: true when the last error
    // after AdjustTokenPrivileges is none (the call also succeeds when the
    // token lacks the privilege, and says so only there).
    bool mayPowerOff() override;
    // ExitWindowsEx began the power-off.
    bool powerOff() override;

private:
    void closeToken();

    Calls calls_;
    HANDLE token_ = nullptr;
};

} // namespace zor
