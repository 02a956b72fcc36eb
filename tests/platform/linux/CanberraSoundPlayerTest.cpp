#include "platform/linux/CanberraSoundPlayer.h"

#include "tests/support/WavBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace zor {
namespace {

using test::wavBytes;

// The real library with no sound server to play to (and no other back end
// to reach a device): the file fails, its beep fails too, and the display's
// bell rings, on the player's thread, once for each sound.
TEST(CanberraSoundPlayer, WithoutASoundServerTheDisplaysBellRings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Restore {
        const char* name;
        QByteArray value = qgetenv(name);
        ~Restore()
        {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    } driver{"CANBERRA_DRIVER"}, server{"PULSE_SERVER"};
    qputenv("CANBERRA_DRIVER", "pulse");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("nobody-listens"))));
    QFile ding(dir.filePath(QStringLiteral("ding.wav")));
    ASSERT_TRUE(ding.open(QIODevice::WriteOnly));
    ding.write(wavBytes());
    ding.close();

    int bells = 0;
    std::thread::id rangOn;
    {
        const auto player = makeCanberraSoundPlayer([&] { ++bells, rangOn = std::this_thread::get_id(); });
        player->play(QFile::encodeName(ding.fileName()).toStdString());
        player->play(QFile::encodeName(dir.filePath(QStringLiteral("missing.wav"))).toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return bells >= 2; }, 5000)) << bells << " bells";
        QTest::qWait(100); // no third comes
        EXPECT_EQ(bells, 2);
        EXPECT_EQ(rangOn, std::this_thread::get_id());
    }
}

} // namespace
} // namespace zor
