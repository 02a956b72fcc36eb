#include "alarms/core/Shutdown.h"

#include "tests/support/fakes/FakePower.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zor;
using namespace zor::alarms;

namespace {

TEST(Shutdown, EveryStepIsAttemptedAndEachFailureReportedAsItHappens)
{
    struct Case {
        bool connect, may, off;
        std::vector<std::string> reports; // each with the steps called when it came
    };
    const std::string token = "Ошибка при выполннии OpenProcessToken @1";
    const std::string privilege = "Ошибка при выполннии AdjustTokenPrivileges @2";
    const std::string exit = "Ошибка при выполннии ExitWindowsEx @3";
    const Case cases[] = {
        {true, true, true, {}},
        {false, true, true, {token}},
        {true, false, true, {privilege}},
        {true, true, false, {exit}},
        {false, false, true, {token, privilege}},
        {true, false, false, {privilege, exit}},
        {false, false, false, {token, privilege, exit}},
    };
    for (const Case& c : cases) {
        fakes::FakePower power;
        power.connectResult = c.connect;
        power.mayResult = c.may;
        power.offResult = c.off;
        std::vector<std::string> reports;
        runShutdown(power, [&](const std::string& message) {
            reports.push_back(message + " @" + std::to_string(power.calls.size()));
        });
        EXPECT_EQ(power.calls, (std::vector<std::string>{"connect", "may", "off"}));
        EXPECT_EQ(reports, c.reports) << c.connect << c.may << c.off;
        EXPECT_EQ(power.stepsOutsideShutdown, 0);
        EXPECT_EQ(power.begun, 1);
        EXPECT_EQ(power.ended, 1);
    }
}

TEST(Shutdown, EndsEvenWhenAReportThrows)
{
    fakes::FakePower power;
    power.connectResult = false;
    EXPECT_THROW(runShutdown(power, [](const std::string&) { throw std::runtime_error("box"); }), std::runtime_error);
    EXPECT_EQ(power.begun, 1);
    EXPECT_EQ(power.ended, 1);
}

TEST(Shutdown, AskedForWhileAnotherWaitsDoesNothing)
{
    fakes::FakePower power;
    power.beginResult = false;
    power.connectResult = power.mayResult = power.offResult = false;
    std::vector<std::string> reports;
    runShutdown(power, [&](const std::string& message) { reports.push_back(message); });
    EXPECT_TRUE(power.calls.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(power.ended, 0);
}

} // namespace
