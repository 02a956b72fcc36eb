#include "platform/qt/QtSoundPlayer.h"

#include "platform/linux/CanberraSound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// refused before it is opened, and the open does not wait, should one be put
// in the file's place meanwhile. Its size does not matter: the sound is
// streamed.
bool looksLikeWav(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        char head[12];
        ssize_t got = 0;
        do
            got = ::read(fd, head, sizeof head);
        while (got < 0 && errno == EINTR);
        ok = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

QtSoundPlayer::QtSoundPlayer(QObject* parent, Beep displayBell)
    : QObject(parent), relay_(std::make_shared<Relay>(this)),
      canberra_(std::make_unique<CanberraSound>(QApplication::applicationName().toStdString()))
{
    // The closures use the library only on this player's thread, while the
    // player lives: from play(), or through the relay, which the destructor
    // drops before the library goes.
    CanberraSound* canberra = canberra_.get();
    beep_ = [canberra, relay = relay_, displayBell = std::move(displayBell)] {
        canberra->playBell([relay, displayBell](CanberraSound::Outcome outcome) {
            if (outcome == CanberraSound::Outcome::Failed)
                relay->post(displayBell);
        });
    };
    start_ = [canberra](const QString& file, QObject*, std::function<void()> failed) {
        canberra->playFile(QFile::encodeName(file).toStdString(), [failed](CanberraSound::Outcome outcome) {
            if (outcome == CanberraSound::Outcome::Failed)
                failed();
        });
    };
}

QtSoundPlayer::QtSoundPlayer(QObject* parent, Beep beep, Start start)
    : QObject(parent), relay_(std::make_shared<Relay>(this)), beep_(std::move(beep)), start_(std::move(start))
{
}

QtSoundPlayer::~QtSoundPlayer()
{
    relay_->drop();
    canberra_.reset();
}

void QtSoundPlayer::displayBell()
{
    QApplication::beep();
}

void QtSoundPlayer::play(const std::filesystem::path& wav)
{
    // Relative names resolve against the current directory, as the alarms expect.
    const QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(wav.native()))).absoluteFilePath();
    if (wav.empty() || !looksLikeWav(file)) {
        beep_();
        return;
    }
    // The failure may come from the library's thread: the beep is made on
    // this one, and not at all once the player is gone.
    start_(file, this, [relay = relay_, beep = beep_] { relay->post(beep); });
}

} // namespace zor
