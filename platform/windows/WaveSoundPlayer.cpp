#include "platform/windows/WaveSoundPlayer.h"

#include "platform/qt/SystemServices.h"

#include <QDir>

namespace zor {

namespace {

class WaveOutput final : public QtSoundPlayer::Output {
public:
    explicit WaveOutput(const WaveCalls& calls) : calls_(calls) {}

    void playFile(const QString& file, std::function<void()> failed) override
    {
        const QString native = QDir::toNativeSeparators(file);
        if (!calls_.playSound(reinterpret_cast<LPCWSTR>(native.utf16()), nullptr, WaveCalls::FileFlags))
            failed();
    }
    void playBell(std::function<void()> failed) override
    {
        if (!calls_.messageBeep(MB_OK))
            failed();
    }

private:
    WaveCalls calls_;
};

} // namespace

const WaveCalls WaveCalls::System{&::PlaySoundW, &::MessageBeep};

std::unique_ptr<QtSoundPlayer> makeWaveSoundPlayer(const WaveCalls& calls, QtSoundPlayer::Beep displayBell)
{
    return std::make_unique<QtSoundPlayer>(std::make_unique<WaveOutput>(calls), nullptr, std::move(displayBell));
}

std::unique_ptr<SoundPlayer> makeSoundPlayer()
{
    return makeWaveSoundPlayer();
}

} // namespace zor
