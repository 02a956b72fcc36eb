#pragma once

#include "platform/core/Power.h"

#include <string>
#include <vector>

namespace zor::fakes {

// Powers nothing off: each step answers as set and is recorded as
// "connect", "may" or "off", in the order called.
class FakePower final : public PowerControl {
public:
    bool beginShutdown() override
    {
        ++begun;
        if (beginResult)
            ++open;
        return beginResult;
    }
    void endShutdown() override
    {
        ++ended;
        --open;
    }
    bool connect() override { return step("connect", connectResult); }
    bool mayPowerOff() override { return step("may", mayResult); }
    bool powerOff() override { return step("off", offResult); }

    bool beginResult = true;
    bool connectResult = true;
    bool mayResult = true;
    bool offResult = true;
    std::vector<std::string> calls;
    int begun = 0;
    int ended = 0;
    int stepsOutsideShutdown = 0; // steps called with no shutdown begun

private:
    bool step(const char* name, bool result)
    {
        calls.emplace_back(name);
        if (open <= 0)
            ++stepsOutsideShutdown;
        return result;
    }

    int open = 0;
};

} // namespace zor::fakes
