// What the start asks of the system on Windows: a display, which a session
// always has; a message bus, which there is none of to wait for; and the
// bringing forward of a window at a request from outside it.
#include "platform/qt/BusGate.h"
#include "platform/qt/Display.h"
#include "platform/qt/WindowActivation.h"

#include "tests/support/ScopedEnv.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace zor {
namespace {

using testing::ScopedEnv;

TEST(WindowsStart, ThereIsADisplayWhateverTheVariablesSay)
{
    const std::optional<QByteArray> unset;
    ScopedEnv x("DISPLAY", unset);
    ScopedEnv wayland("WAYLAND_DISPLAY", unset);
    ScopedEnv qpa("QT_QPA_PLATFORM", unset);
    EXPECT_TRUE(hasDisplay());
}

TEST(WindowsStart, TheBusGateLetsEverythingThrough)
{
    const std::unique_ptr<BusGate> gate = makeBusGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->silent());
    gate->settle();
    EXPECT_FALSE(gate->silent());
}

// The system's way, not a test's: the shown window that another one covers
// becomes the active one, whether or not the request has a token.
TEST(WindowsStart, ActivationBringsTheWindowForward)
{
    for (const QByteArray& token : {QByteArray(), QByteArray("token")}) {
        QWidget window;
        QWidget other;
        window.show();
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        windowActivation().activate(window, token);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; })) << token.constData();
    }
}

} // namespace
} // namespace zor
