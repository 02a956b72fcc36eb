#pragma once

#include "platform/core/Sound.h"

#include <vector>

namespace zor::fakes {

// Plays nothing; keeps the files it was asked to play, in order.
class FakeSound final : public SoundPlayer {
public:
    void play(const std::filesystem::path& wav) override { played.push_back(wav); }

    std::vector<std::filesystem::path> played;
};

} // namespace zor::fakes
