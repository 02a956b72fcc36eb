#include "platform/linux/CanberraSoundPlayer.h"

#include "platform/linux/CanberraSound.h"
#include "platform/qt/SystemServices.h"

#include <QApplication>
#include <QFile>

namespace zor {

namespace {

class CanberraOutput final : public QtSoundPlayer::Output {
public:
    CanberraOutput() : canberra_(QApplication::applicationName().toStdString()) {}

    void playFile(const QString& file, std::function<void()> failed) override
    {
        canberra_.playFile(QFile::encodeName(file).toStdString(), onFailure(std::move(failed)));
    }
    void playBell(std::function<void()> failed) override { canberra_.playBell(onFailure(std::move(failed))); }

private:
    static CanberraSound::Report onFailure(std::function<void()> failed)
    {
        return [failed = std::move(failed)](CanberraSound::Outcome outcome) {
            if (outcome == CanberraSound::Outcome::Failed)
                failed();
        };
    }

    CanberraSound canberra_;
};

} // namespace

std::unique_ptr<QtSoundPlayer> makeCanberraSoundPlayer(QtSoundPlayer::Beep displayBell)
{
    return std::make_unique<QtSoundPlayer>(std::make_unique<CanberraOutput>(), nullptr, std::move(displayBell));
}

std::unique_ptr<SoundPlayer> makeSoundPlayer()
{
    return makeCanberraSoundPlayer();
}

} // namespace zor
