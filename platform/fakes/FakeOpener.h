#pragma once

#include "platform/core/Opener.h"

#include <vector>

namespace zor::fakes {

// Starts nothing; keeps the paths it was asked to open, in order.
class FakeOpener final : public Opener {
public:
    void open(const std::filesystem::path& path) override { opened.push_back(path); }

    std::vector<std::filesystem::path> opened;
};

} // namespace zor::fakes
