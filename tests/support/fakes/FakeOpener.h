#pragma once

#include "platform/core/Opener.h"

#include <filesystem>
#include <vector>

namespace zor::fakes {

// Starts nothing; keeps the paths it was asked to open, in order, and the
// current folder each was asked from (where a relative one resolves).
class FakeOpener final : public Opener {
public:
    void open(const std::filesystem::path& path) override
    {
        opened.push_back(path);
        openedFrom.push_back(std::filesystem::current_path());
    }

    std::vector<std::filesystem::path> opened;
    std::vector<std::filesystem::path> openedFrom;
};

} // namespace zor::fakes
