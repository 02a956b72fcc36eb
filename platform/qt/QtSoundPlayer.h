#pragma once
// Plays alarm sounds without waiting for them, through the system's sound
// output (platform/linux: the desktop's event-sound library, which streams a
// file from disk however long it is). A sound that cannot be played becomes
// the desktop's beep, silently: the output's bell, or the display's bell when
// the output cannot ring either.

#include "platform/core/Sound.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zor {

class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    using Beep = std::function<void()>;
    // Starts playing a file that looks like a WAV and returns at once; calls
    // failed() (now or later, from any thread) when it turns out the sound
    // cannot be played. owner is the player, alive while it plays.
    using Start = std::function<void(const QString& file, QObject* owner, std::function<void()> failed)>;

    // A system's sound output. Neither call waits; each calls failed (now or
    // later, from any thread) when it turns out the sound cannot be played.
    class Output {
    public:
        virtual ~Output() = default;
        // Plays the file at an absolute path.
        virtual void playFile(const QString& file, std::function<void()> failed) = 0;
        // Plays the desktop's bell.
        virtual void playBell(std::function<void()> failed) = 0;
    };

    // Plays through output, with its bell as the beep; displayBell rings when
    // the output's bell fails.
    explicit QtSoundPlayer(std::unique_ptr<Output> output, QObject* parent = nullptr,
                           Beep displayBell = &QtSoundPlayer::displayBell);
    QtSoundPlayer(QObject* parent, Beep beep, Start start);
    ~QtSoundPlayer() override;

    void play(const std::filesystem::path& wav) override;

    static void displayBell();

    // Brings a call from any thread to this player's thread; once the player
    // is gone, the call is dropped.
    class Relay;

private:
    std::shared_ptr<Relay> relay_;
    std::unique_ptr<Output> output_;
    Beep beep_;
    Start start_;
};

} // namespace zor
