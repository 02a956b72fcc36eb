#pragma once
// Sounds through the desktop's event-sound library (libcanberra): a sound
// file, streamed from disk rather than loaded whole, or the sound theme's
// "bell" event. Nothing here waits: every request goes to a thread of the
// player's own, which connects to the sound server and starts the sound, so
// a slow or hung server never holds up the caller. The library itself is
// loaded with the first sound. Window-free.

#include <functional>
#include <memory>
#include <string>

namespace zor {

class CanberraSound {
public:
    enum class Outcome {
        Started, // the sound server has the sound and plays it on by itself
        Failed,  // no sound server, no such sound, or a file it cannot play
    };
    // Told once per request how it went, on the player's own thread (at once,
    // should that thread not start): whatever it does with the news must be
    // safe to do from there.
    using Report = std::function<void(Outcome)>;

    // applicationName names the program to the sound server (UTF-8). driver
    // picks the library's back end ("pulse", "alsa", ...); empty lets the
    // library choose, as it does for every other desktop program.
    explicit CanberraSound(std::string applicationName, std::string driver = {});
    // Waits a short while for the sound being started, then leaves the
    // thread to end by itself; sounds that play already play on.
    ~CanberraSound();
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Plays the file at an absolute path (in the file system's encoding).
    void playFile(const std::string& path, Report report);
    // Plays the sound theme's bell.
    void playBell(Report report);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace zor
