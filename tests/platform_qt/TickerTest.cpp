#include "platform/qt/Ticker.h"

#include "ModalDriver.h"
#include "platform/qt/Boxes.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace
} // namespace zor
