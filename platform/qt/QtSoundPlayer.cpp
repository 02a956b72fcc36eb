#include "platform/qt/QtSoundPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace zor {

namespace {

// A RIFF file of form WAVE; anything else (or a file that cannot be read)
// is not worth handing to the audio system.
bool looksLikeWav(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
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
