#pragma once

#include "platform/core/Autostart.h"

#include <optional>

namespace zor::fakes {

class FakeAutostart final : public Autostart {
public:
    bool isEnabled() override { return entry.has_value(); }
    bool prepare() override { return !failPrepare; }
    bool enable(const std::filesystem::path& executable) override
    {
        if (failEnable)
            return false;
        entry = executable;
        return true;
    }
    void disable() override
    {
        ++disableCalls;
        entry.reset();
    }

    std::optional<std::filesystem::path> entry;
    bool failPrepare = false;
    bool failEnable = false;
    int disableCalls = 0;
};

} // namespace zor::fakes
