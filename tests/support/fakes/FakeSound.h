#pragma once

#include "platform/core/Sound.h"

#include <filesystem>
#include <vector>

namespace zor::fakes {

// Plays nothing; keeps the files it was asked to play, in order, and the
// current folder each was asked from (where a relative one resolves).
class FakeSound final : public SoundPlayer {
public:
    void play(const std::filesystem::path& wav) override
    {
        played.push_back(wav);
        playedFrom.push_back(std::filesystem::current_path());
    }

    std::vector<std::filesystem::path> played;
    std::vector<std::filesystem::path> playedFrom;
};

} // namespace zor::fakes
