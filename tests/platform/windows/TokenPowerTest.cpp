#include "platform/windows/TokenPower.h"

#include "alarms/core/Shutdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

// The system's answers for one run, and what the power-off asked of it.
// Nothing reaches the real calls: the table points here.
struct System {
    BOOL tokenOpens = TRUE;
    DWORD errorAfterAdjust = ERROR_SUCCESS;
    BOOL adjustReturns = TRUE;
    BOOL exitStarts = TRUE;

    std::vector<std::string> calls;
    DWORD access = 0;
    std::wstring privilege;
    HANDLE adjustedToken = nullptr;
    DWORD count = 0;
    DWORD attributes = 0;
    LUID luid{};
    UINT exitFlags = 0;
    std::vector<HANDLE> closed;
};
System* sys = nullptr;

const HANDLE Process = reinterpret_cast<HANDLE>(0x1234);
const HANDLE Token = reinterpret_cast<HANDLE>(0x5678);
constexpr LUID ShutdownLuid{19, 0};

const TokenPower::Calls Fake{
    [] { return Process; },
    [](HANDLE process, DWORD access, PHANDLE token) -> BOOL {
        sys->calls.push_back("open");
        sys->access = process == Process ? access : 0;
        if (sys->tokenOpens)
            *token = Token;
        return sys->tokenOpens;
    },
    [](LPCWSTR, LPCWSTR name, PLUID luid) -> BOOL {
        sys->calls.push_back("lookup");
        sys->privilege = name;
        *luid = ShutdownLuid;
        return TRUE;
    },
    [](HANDLE token, BOOL, PTOKEN_PRIVILEGES privileges, DWORD, PTOKEN_PRIVILEGES, PDWORD) -> BOOL {
        sys->calls.push_back("adjust");
        sys->adjustedToken = token;
        sys->count = privileges->PrivilegeCount;
        sys->attributes = privileges->Privileges[0].Attributes;
        sys->luid = privileges->Privileges[0].Luid;
        return sys->adjustReturns;
    },
    [] { return sys->errorAfterAdjust; },
    [](UINT flags, DWORD) -> BOOL {
        sys->calls.push_back("exit");
        sys->exitFlags = flags;
        return sys->exitStarts;
    },
    [](HANDLE handle) -> BOOL {
        sys->closed.push_back(handle);
        return TRUE;
    },
};

std::vector<std::string> shutDown(System& s)
{
    sys = &s;
    TokenPower power(Fake);
    std::vector<std::string> messages;
    alarms::runShutdown(power, [&](const std::string& m) { messages.push_back(m); });
    return messages;
}

TEST(TokenPowerTest, EachFailedStepGivesItsMessageAndTheNextStepsStillRun)
{
    using alarms::AdjustPrivilegesFailed;
    using alarms::ExitWindowsFailed;
    using alarms::OpenTokenFailed;
    struct Case {
        const char* what;
        BOOL opens;
        BOOL adjustReturns;
        DWORD error;
        BOOL exits;
        std::vector<std::string> messages;
    } const cases[] = {
        {"all steps succeed", TRUE, TRUE, ERROR_SUCCESS, TRUE, {}},
        {"the token lacks the privilege",
         TRUE,
         TRUE,
         ERROR_NOT_ALL_ASSIGNED,
         FALSE,
         {AdjustPrivilegesFailed, ExitWindowsFailed}},
        {"the adjustment itself fails", TRUE, FALSE, ERROR_INVALID_HANDLE, TRUE, {AdjustPrivilegesFailed}},
        {"the system refuses the exit", TRUE, TRUE, ERROR_SUCCESS, FALSE, {ExitWindowsFailed}},
        {"no token",
         FALSE,
         FALSE,
         ERROR_INVALID_HANDLE,
         FALSE,
         {OpenTokenFailed, AdjustPrivilegesFailed, ExitWindowsFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        System s;
        s.tokenOpens = c.opens;
        s.adjustReturns = c.adjustReturns;
        s.errorAfterAdjust = c.error;
        s.exitStarts = c.exits;
        EXPECT_EQ(shutDown(s), c.messages);
        EXPECT_EQ(s.calls, (std::vector<std::string>{"open", "lookup", "adjust", "exit"}));
        EXPECT_EQ(s.adjustedToken, c.opens ? Token : nullptr);
        // The token opened is closed once the shutdown is over, and nothing else.
        EXPECT_EQ(s.closed, c.opens ? std::vector<HANDLE>{Token} : std::vector<HANDLE>{});
    }
}

TEST(TokenPowerTest, AsksForTheShutdownPrivilegeAndAForcedPowerOff)
{
    System s;
    EXPECT_TRUE(shutDown(s).empty());
    EXPECT_EQ(s.access, DWORD(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY));
    EXPECT_EQ(s.privilege, std::wstring(SE_SHUTDOWN_NAME));
    EXPECT_EQ(s.count, 1u);
    EXPECT_EQ(s.attributes, DWORD(SE_PRIVILEGE_ENABLED));
    EXPECT_EQ(s.luid.LowPart, ShutdownLuid.LowPart);
    EXPECT_EQ(s.exitFlags & (EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE), UINT(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE));
}

} // namespace
} // namespace zor
