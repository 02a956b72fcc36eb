#include "platform/qt/QtSoundPlayer.h"

#include "platform/core/TextFile.h"
#include "platform/qt/Text.h"

#include <QApplication>
#include <QFileInfo>

#include <cstring>
#include <mutex>

namespace zor {

class QtSoundPlayer::Relay {
public:
    explicit Relay(QObject* target) : target_(target) {}

    void post(std::function<void()> call)
    {
        std::lock_guard lock(mutex_);
        if (target_)
            QMetaObject::invokeMethod(target_, std::move(call), Qt::QueuedConnection);
    }
    void drop()
    {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* target_;
};

namespace {

// A regular file of form RIFF WAVE; anything else (or a file that cannot be
// read) is not worth handing to the sound server. A named pipe or a device is
// refused without waiting on it, as every file the user names is. Its size
// does not matter: the sound is streamed.
bool looksLikeWav(const QString& file)
{
    RegularFileReader reader(toPath(file));
    if (!reader.ok())
        return false;
    char head[12];
    std::size_t got = 0;
    while (got < sizeof head) {
        const std::ptrdiff_t n = reader.read(head + got, sizeof head - got);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

} // namespace

QtSoundPlayer::QtSoundPlayer(std::unique_ptr<Output> output, QObject* parent, Beep displayBell)
    : QObject(parent), relay_(std::make_shared<Relay>(this)), output_(std::move(output))
{
    // The closures use the output only on this player's thread, while the
    // player lives: from play(), or through the relay, which the destructor
    // drops before the output goes.
    Output* out = output_.get();
    beep_ = [out, relay = relay_, displayBell = std::move(displayBell)] {
        out->playBell([relay, displayBell] { relay->post(displayBell); });
    };
    start_ = [out](const QString& file, QObject*, std::function<void()> failed) {
        out->playFile(file, std::move(failed));
    };
}

QtSoundPlayer::QtSoundPlayer(QObject* parent, Beep beep, Start start)
    : QObject(parent), relay_(std::make_shared<Relay>(this)), beep_(std::move(beep)), start_(std::move(start))
{
}

QtSoundPlayer::~QtSoundPlayer()
{
    relay_->drop();
    output_.reset();
}

void QtSoundPlayer::displayBell()
{
    QApplication::beep();
}

void QtSoundPlayer::play(const std::filesystem::path& wav)
{
    // Relative names resolve against the current directory, as the alarms expect.
    const QString file = QFileInfo(fromPath(wav)).absoluteFilePath();
    if (wav.empty() || !looksLikeWav(file)) {
        beep_();
        return;
    }
    // The failure may come from the library's thread: the beep is made on
    // this one, and not at all once the player is gone.
    start_(file, this, [relay = relay_, beep = beep_] { relay->post(beep); });
}

} // namespace zor
