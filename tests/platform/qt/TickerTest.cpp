#include "platform/qt/Ticker.h"

#include "tests/support/ModalDriver.h"
#include "platform/qt/Boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace zor {
namespace {

TEST(Ticker, WaitsForStartThenTicksUnderAModalBox)
{
    Ticker ticker(nullptr, 20);
    EXPECT_FALSE(ticker.isActive());
    EXPECT_EQ(ticker.interval(), 20);

    int ticksUnderBox = 0;
    int ticksOutside = 0;
    QObject::connect(&ticker, &Ticker::tick, [&] {
        (QApplication::activeModalWidget() ? ticksUnderBox : ticksOutside)++;
    });
    QCoreApplication::processEvents();
    QTest::qWait(60);
    EXPECT_EQ(ticksUnderBox + ticksOutside, 0) << "ticked before start()";

    ticker.start();
    // The real message box, open for 300 ms: its exec() loop must deliver the ticks.
    testing::ModalDriver driver([](QWidget* box) { QTimer::singleShot(300, box, [box] { box->close(); }); });
    QtBoxes().message(nullptr, QStringLiteral("Зорянка"), QStringLiteral("Подождите"));
    ASSERT_TRUE(driver.acted());
    EXPECT_GE(ticksUnderBox, 5);

    ticker.stop();
    const int before = ticksUnderBox + ticksOutside;
    QTest::qWait(60);
    EXPECT_EQ(ticksUnderBox + ticksOutside, before) << "ticked after stop()";
}

TEST(Ticker, GoesOnTickingUnderABoxThatATickOpened)
{
    Ticker ticker(nullptr, 20);
    int depth = 0;
    int nestedTicks = 0;
    bool boxShown = false;
    QObject::connect(&ticker, &Ticker::tick, [&] {
        if (depth > 0) {
            ++nestedTicks;
            return;
        }
        if (boxShown)
            return;
        boxShown = true;
        // As an alarm's message does: the tick itself waits on a modal box.
        ++depth;
        testing::ModalDriver driver([](QWidget* box) { QTimer::singleShot(300, box, [box] { box->close(); }); });
        QtBoxes().message(nullptr, QStringLiteral("Зорянка"), QStringLiteral("Будильник"));
        --depth;
    });
    ticker.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxShown && depth == 0; }, 3000));
    ticker.stop();
    EXPECT_TRUE(boxShown);
    EXPECT_GE(nestedTicks, 5);
}

// A quiet wait holds the next tick back for at least that long; wake()
// brings one at once from within the wait.
TEST(Ticker, AQuietWaitHoldsTheNextTickBackUntilWoken)
{
    Ticker ticker(nullptr, 20);
    QElapsedTimer sinceQuiet;
    qint64 quietMs = -1; // from the quiet tick to the next
    int ticks = 0;
    QObject::connect(&ticker, &Ticker::tick, [&] {
        if (++ticks == 2) { // one tick at the plain step first
            ticker.quietFor(std::chrono::milliseconds{500});
            sinceQuiet.start();
        } else if (ticks == 3) {
            quietMs = sinceQuiet.elapsed();
            ticker.quietFor(std::chrono::seconds{60});
        }
    });
    ticker.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    // Measured from the tick's handling, a little after it was due; a plain step is 20 ms.
    EXPECT_GE(quietMs, 250);

    ticker.wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 4; }, 5000)) << "not woken from a minute's wait";
    // Woken, it goes on at its step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 6; }, 5000));
    ticker.stop();
}

} // namespace
} // namespace zor
