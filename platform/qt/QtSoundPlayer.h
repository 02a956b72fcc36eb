#pragma once
// Plays alarm sounds with Qt Multimedia, without waiting for them. A sound
// that cannot be played becomes the desktop's default beep, silently. The
// audio system loads a sound whole into memory, so a file larger than
// maxFileSize is not played either: it beeps.

#include "platform/core/Sound.h"

#include <QObject>
#include <QString>

#include <functional>

namespace zor {

class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    using Beep = std::function<void()>;
    // Starts playing a file that looks like a WAV and returns at once; calls
    // failed() (now or later) when it turns out the sound cannot be played.
    // What it keeps alive while playing is parented to owner.
    using Start = std::function<void(const QString& file, QObject* owner, std::function<void()> failed)>;

    // The largest sound file played, 100 MiB: minutes of CD-quality sound.
    static constexpr qint64 maxFileSize = qint64(100) * 1024 * 1024;

    explicit QtSoundPlayer(QObject* parent = nullptr, Beep beep = desktopBeep, Start start = startEffect);

    void play(const std::filesystem::path& wav) override;

    static void desktopBeep();
    // The real playing: a QSoundEffect that deletes itself once it has ended.
    static void startEffect(const QString& file, QObject* owner, std::function<void()> failed);

private:
    Beep beep_;
    Start start_;
};

} // namespace zor
