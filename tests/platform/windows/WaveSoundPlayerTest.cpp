#include "platform/windows/WaveSoundPlayer.h"

#include "platform/qt/Text.h"
#include "tests/support/WavBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

// Stands in for the system's calls, so that nothing reaches a speaker.
struct Speaker {
    BOOL plays = TRUE;
    BOOL beeps = TRUE;
    std::vector<std::wstring> files;
    std::vector<DWORD> flags;
    int beepsMade = 0;
};
Speaker* speaker = nullptr;

const WaveCalls Fake{
    [](LPCWSTR sound, HMODULE, DWORD flags) -> BOOL {
        speaker->files.emplace_back(sound);
        speaker->flags.push_back(flags);
        return speaker->plays;
    },
    [](UINT) -> BOOL {
        ++speaker->beepsMade;
        return speaker->beeps;
    },
};

class WaveSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        speaker = &s;
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QTemporaryDir dir;
    Speaker s;
    int displayBells = 0;
    std::unique_ptr<QtSoundPlayer> player = makeWaveSoundPlayer(Fake, [this] { ++displayBells; });
};

TEST_F(WaveSoundPlayerTest, AWavFileGoesToTheSystemByItsNativePathWithoutAWait)
{
    const QString wav = write(QStringLiteral("звонок.wav"), test::wavBytes());
    player->play(toPath(wav));
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(QString::fromStdWString(s.files[0]), QDir::toNativeSeparators(wav));
    EXPECT_EQ(s.flags[0], DWORD(SND_ASYNC | SND_FILENAME | SND_NODEFAULT));
    // A failure would have posted its beep by now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(s.beepsMade, 0);
}

TEST_F(WaveSoundPlayerTest, WhatCannotBePlayedBeepsAndTheDisplayRingsWhenTheBeepFails)
{
    struct Case {
        const char* what;
        QString file;
        BOOL plays;
        BOOL beeps;
        bool played; // reached the system's player
        int displayBells;
    } const cases[] = {
        {"a missing file", dir.filePath(QStringLiteral("missing.wav")), TRUE, TRUE, false, 0},
        {"no WAV inside", write(QStringLiteral("text.wav"), "just text, no RIFF header"), TRUE, TRUE, false, 0},
        {"a folder", dir.path(), TRUE, TRUE, false, 0},
        {"the system cannot play it", write(QStringLiteral("ok.wav"), test::wavBytes()), FALSE, TRUE, true, 0},
        {"nor beep", dir.filePath(QStringLiteral("missing.wav")), TRUE, FALSE, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = Speaker{c.plays, c.beeps, {}, {}, 0};
        displayBells = 0;
        player->play(toPath(c.file));
        EXPECT_EQ(s.files.size(), c.played ? 1u : 0u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.beepsMade == 1; }, 2000));
        if (c.displayBells)
            EXPECT_TRUE(QTest::qWaitFor([&] { return displayBells == c.displayBells; }, 2000));
        else
            EXPECT_EQ(displayBells, 0);
    }
}

} // namespace
} // namespace zor
