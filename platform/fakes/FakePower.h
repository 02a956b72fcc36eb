#pragma once

#include "platform/core/Power.h"

#include <string>
#include <vector>

namespace zor::fakes {

// Powers nothing off: each step answers as set and is recorded as
// "connect", "may" or "off", in the order called.
class FakePower final : public PowerControl {
public:
    bool connect() override { return step("connect", connectResult); }
    bool mayPowerOff() override { return step("may", mayResult); }
    bool powerOff() override { return step("off", offResult); }

    bool connectResult = true;
    bool mayResult = true;
    bool offResult = true;
    std::vector<std::string> calls;

private:
    bool step(const char* name, bool result)
    {
        calls.emplace_back(name);
        return result;
    }
};

} // namespace zor::fakes
