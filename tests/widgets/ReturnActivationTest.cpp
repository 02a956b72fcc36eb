#include "widgets/ReturnActivation.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace zor {
namespace {

// A window that counts the returns to it, as the windows that reload do.
class ReturningWindow : public QDialog {
public:
    ReturningWindow() : activation(*this, [this] { ++returns; }) {}

    int returns = 0;
    ReturnActivation activation;

protected:
    bool event(QEvent* e) override
    {
        const bool handled = QDialog::event(e);
        activation.eventHandled(*e);
        return handled;
    }
};

class ReturnActivationTest : public ::testing::Test {
protected:
    static bool activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&w);
        QCoreApplication::processEvents(); // what a showing leaves queued
        return active;
    }

    ReturningWindow window;
    QWidget other; // another window of the program
};

TEST_F(ReturnActivationTest, EveryShowingAndEveryReturnFromAnotherWindowCallsBackOnce)
{
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 1);
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 1); // still the active window: no return

    ASSERT_TRUE(activate(other));
    EXPECT_EQ(window.returns, 1); // leaving calls nothing
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 2);

    window.hide();
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 3);
}

TEST_F(ReturnActivationTest, AnotherApplicationDoesNotCount)
{
    ASSERT_TRUE(activate(window));
    Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activated);
    EXPECT_EQ(window.returns, 1);
}

TEST_F(ReturnActivationTest, WindowsOverItAreItsOwnUnlessCountedAsOther)
{
    QDialog over(&window);
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(activate(over));
    ASSERT_EQ(over.windowHandle()->transientParent(), window.windowHandle());
    over.hide();
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 1);

    window.activation.countAsOther([&over](const QWindow* w) { return w == over.windowHandle(); });
    ASSERT_TRUE(activate(over));
    over.hide();
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 2);
}

TEST_F(ReturnActivationTest, NothingCountsWhileItsOwnWindowIsOpen)
{
    ASSERT_TRUE(activate(window));
    {
        const auto own = window.activation.ownWindowOpen();
        ASSERT_TRUE(activate(other)); // a dialog of the window's own, not made over it
        ASSERT_TRUE(activate(window));
        EXPECT_EQ(window.returns, 1);
        // Nor does a hiding bring a call back while it is open.
        window.hide();
        ASSERT_TRUE(activate(window));
        EXPECT_EQ(window.returns, 1);
    }
    // What was noted meanwhile calls back at the next activation.
    window.activation.checkLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.returns, 2);
}

TEST_F(ReturnActivationTest, ANotedReturnCallsBackOnlyWhileTheWindowIsVisible)
{
    ASSERT_TRUE(activate(window));
    window.activation.noteOtherWindowActive();
    window.hide();
    window.activation.checkLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.returns, 1);
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window.returns, 2);
}

} // namespace
} // namespace zor
