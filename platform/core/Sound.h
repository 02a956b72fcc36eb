#pragma once

#include <filesystem>

namespace zor {

// Plays a WAV file without waiting for it. A sound that cannot be played is
// replaced by the desktop's default beep; nothing is reported.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::filesystem::path& wav) = 0;
};

} // namespace zor
