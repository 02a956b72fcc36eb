#include "platform/qt/QtSoundPlayer.h"

#include "tests/support/CurrentDir.h"
#include "tests/support/WavBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace zor {
namespace {

using test::wavBytes;

// Nothing is ever played: the test records what the player would start.
class QtSoundPlayerTest : public ::testing::Test {
protected:
    struct Started {
        QString file;
        QObject* owner;
        std::function<void()> failed;
    };

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return f.fileName();
    }

    // A valid WAV header stretched to size bytes with a hole: nothing is
    // written beyond the header, so even a huge file costs no disk space.
    QString sparseWav(const QString& name, qint64 size)
    {
        const QString file = write(name, wavBytes());
        EXPECT_TRUE(QFile::resize(file, size)) << name.toStdString();
        return file;
    }

    QTemporaryDir dir;
    int beeps = 0;
    std::vector<Started> started;
    QtSoundPlayer player{nullptr, [this] { ++beeps; },
                         [this](const QString& file, QObject* owner, std::function<void()> failed) {
                             started.push_back({file, owner, std::move(failed)});
                         }};
};

TEST_F(QtSoundPlayerTest, OnlyAReadableWavIsPlayedAnythingElseBeeps)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    const QString unreadable = write(QStringLiteral("locked.wav"), wavBytes());
    QFile::setPermissions(unreadable, {});
    const bool root = ::geteuid() == 0; // root reads the locked file all the same
    const QString pipe = dir.filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linked = write(QStringLiteral("target.wav"), wavBytes());
    ASSERT_TRUE(QFile::link(linked, dir.filePath(QStringLiteral("link.wav"))));

    struct Case {
        const char* what;
        QString path;
        bool plays;
    } const cases[] = {
        {"a WAV", write(QStringLiteral("ding.wav"), wavBytes()), true},
        {"a WAV with blanks and Cyrillic in its name", write(QStringLiteral("звонок в 9.wav"), wavBytes()), true},
        {"a missing file", dir.filePath(QStringLiteral("missing.wav")), false},
        {"a folder", dir.filePath(QStringLiteral("folder.wav")), false},
        {"a text file", write(QStringLiteral("notes.wav"), "not a sound at all"), false},
        {"another RIFF form", write(QStringLiteral("clip.wav"), QByteArray("RIFF\x24\0\0\0AVI LIST", 16)), false},
        {"a cut-off header", write(QStringLiteral("short.wav"), QByteArray("RIFF\x24\0\0\0WAV", 11)), false},
        {"an empty file", write(QStringLiteral("empty.wav"), {}), false},
        {"an unreadable file", unreadable, root},
        {"no name", QString(), false},
        {"a named pipe (the player must not wait on it)", pipe, false},
        {"a symbolic link to a WAV", dir.filePath(QStringLiteral("link.wav")), true},
        {"a WAV of 1 GiB (no cap here: the library streams what it takes)", sparseWav(QStringLiteral("huge.wav"), qint64(1) << 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beeps = 0;
        started.clear();
        player.play(std::filesystem::path(QFile::encodeName(c.path).toStdString()));
        if (c.plays) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].file, c.path);
            EXPECT_EQ(started[0].owner, &player);
            EXPECT_EQ(beeps, 0);
        } else {
            EXPECT_TRUE(started.empty());
            EXPECT_EQ(beeps, 1);
        }
    }
}

TEST_F(QtSoundPlayerTest, RelativeNameResolvesAgainstTheCurrentDirectory)
{
    ASSERT_TRUE(dir.isValid());
    const QString ding = write(QStringLiteral("ding.wav"), wavBytes());
    test::CurrentDir here(dir.path().toStdString());
    ASSERT_TRUE(here.ok());

    player.play("ding.wav");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, ding);
    EXPECT_EQ(beeps, 0);
}

TEST_F(QtSoundPlayerTest, SoundThatTurnsOutUnplayableBeepsInstead)
{
    ASSERT_TRUE(dir.isValid());
    player.play(write(QStringLiteral("odd.wav"), wavBytes()).toStdString());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(beeps, 0) << "beeped before the audio system gave up";
    started[0].failed();
    EXPECT_EQ(beeps, 0) << "beeped outside the player's own thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1);
}

// The sound server's news comes on a thread of its own; the beep is made on
// the player's thread, once, and not at all once the player is gone.
TEST_F(QtSoundPlayerTest, FailureFromAnotherThreadBeepsOnThePlayersThread)
{
    ASSERT_TRUE(dir.isValid());
    const QString ding = write(QStringLiteral("ding.wav"), wavBytes());
    std::thread::id beepedOn;
    auto* own = new QtSoundPlayer(nullptr, [&] { ++beeps, beepedOn = std::this_thread::get_id(); },
                                  [this](const QString& file, QObject* owner, std::function<void()> failed) {
                                      started.push_back({file, owner, std::move(failed)});
                                  });
    own->play(ding.toStdString());
    own->play(ding.toStdString());
    ASSERT_EQ(started.size(), 2u);

    std::thread([&] { started[0].failed(); }).join();
    EXPECT_EQ(beeps, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(beepedOn, std::this_thread::get_id());

    delete own;
    std::thread([&] { started[1].failed(); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1) << "beeped for a player that is gone";
}

} // namespace
} // namespace zor
