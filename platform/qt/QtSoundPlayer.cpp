#include "platform/qt/QtSoundPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace {

// A regular file of form RIFF WAVE, no larger than the player takes; anything
// else (or a file that cannot be read) is not worth handing to the audio
// system. A named pipe or a device is refused before it is opened, and the
// open does not wait, should one be put in the file's place meanwhile.
bool isPlayableFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_size <= QtSoundPlayer::maxFileSize;
}

bool looksLikeWav(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !isPlayableFile(st))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && isPlayableFile(st);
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

QtSoundPlayer::QtSoundPlayer(QObject* parent, Beep beep, Start start)
    : QObject(parent), beep_(std::move(beep)), start_(std::move(start))
{
}

void QtSoundPlayer::play(const std::filesystem::path& wav)
{
    // Relative names resolve against the current directory, as the alarms expect.
    const QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(wav.native()))).absoluteFilePath();
    if (wav.empty() || !looksLikeWav(file)) {
        beep_();
        return;
    }
    // A copy of the beep: an effect may report its failure while this player
    // is being destroyed, after its members are gone.
    start_(file, this, [beep = beep_] { beep(); });
}

void QtSoundPlayer::desktopBeep()
{
    QApplication::beep();
}

void QtSoundPlayer::startEffect(const QString& file, QObject* owner, std::function<void()> failed)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        failed();
        return;
    }
    auto* effect = new QSoundEffect(owner);
    // The failure is reported once, and only if the sound never started.
    auto started = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, failed, started, ended] {
        if (effect->status() != QSoundEffect::Error || *ended)
            return;
        *ended = true;
        if (!*started)
            failed();
        effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect, started, ended] {
        if (effect->isPlaying()) {
            *started = true;
        } else if (!*ended) {
            *ended = true;
            effect->deleteLater();
        }
    });
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}

} // namespace zor
