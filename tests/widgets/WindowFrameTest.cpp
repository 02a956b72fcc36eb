#include "widgets/WindowFrame.h"

#include <QDialog>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(FixedDialogFrame, HasNoMinimiseOrMaximiseAndKeepsItsSize)
{
    QDialog dialog;
    setFixedDialogFrame(dialog, QSize(303, 196));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // What the window manager is given.
    const QWindow* window = dialog.windowHandle();
    ASSERT_NE(window, nullptr);
    const Qt::WindowFlags flags = window->flags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->minimumSize(), QSize(303, 196));
    EXPECT_EQ(window->maximumSize(), QSize(303, 196));
    EXPECT_FALSE(dialog.isSizeGripEnabled());

    // A resize leaves the client area as it is. (Maximising is the window
    // manager's refusal to make, given the hints above; the offscreen
    // platform has none.)
    dialog.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(303, 196));
}

} // namespace
} // namespace zor
