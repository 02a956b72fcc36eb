#include "widgets/SpinEdit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(SpinEdit, StartsAtZeroAndTakesAnyText)
{
    SpinEdit spin;
    EXPECT_EQ(spin.text(), QStringLiteral("0"));
    spin.show();
    auto* edit = spin.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("-abc 12"));
    EXPECT_EQ(spin.text(), QStringLiteral("-abc 12"));
    // Leaving the field keeps the text as typed.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&spin, &out);
    EXPECT_EQ(spin.text(), QStringLiteral("-abc 12"));
}

TEST(SpinEdit, ArrowKeysStepTheNumberWithin32Bits)
{
    struct Case {
        const char* text;
        Qt::Key key;
        const char* expected;
    };
    const Case cases[] = {
        {"5", Qt::Key_Up, "6"},
        {"5", Qt::Key_Down, "4"},
        {"0", Qt::Key_Down, "-1"},
        {"-1000000", Qt::Key_Down, "-1000001"},
        {" 0x1E", Qt::Key_Up, "31"}, // read as a whole number of the store
        {"abc", Qt::Key_Up, "1"},    // no number counts as 0
        {"-", Qt::Key_Down, "-1"},
        {"", Qt::Key_Up, "1"},
        {"2147483647", Qt::Key_Up, "2147483647"}, // saturates, never wraps
        {"-2147483648", Qt::Key_Down, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpinEdit spin;
        spin.setText(QString::fromUtf8(c.text));
        spin.show();
        QTest::keyClick(&spin, c.key);
        EXPECT_EQ(spin.text(), QString::fromUtf8(c.expected));
    }
}

// A field never shown has no line edit (which would lay text out) and keeps
// its text aside; shown, the line edit holds it.
TEST(SpinEdit, TextSetWhileHiddenReachesTheLineWhenShown)
{
    SpinEdit spin;
    spin.setText(QStringLiteral("42"));
    EXPECT_EQ(spin.text(), QStringLiteral("42"));
    EXPECT_EQ(spin.findChild<QLineEdit*>(), nullptr) << "nothing laid out before the field is shown";
    spin.show();
    auto* edit = spin.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.text(), QStringLiteral("43"));
    EXPECT_EQ(edit->text(), QStringLiteral("43"));
}

} // namespace
} // namespace zor
