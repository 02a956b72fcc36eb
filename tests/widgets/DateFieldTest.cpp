#include "widgets/DateField.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zor {
namespace {

class DateFieldKeys : public ::testing::Test {
protected:
    DateFieldKeys()
    {
        field->setDate(QDate(2026, 12, 20));
        window.show();
        field->setFocus();
    }
    ~DateFieldKeys() override
    {
        if (QCalendarWidget* calendar = field->calendarWidget())
            calendar->window()->hide();
    }

    QWidget window;
    DateField* field = new DateField(&window);
    QLineEdit* next = new QLineEdit(&window);
};

TEST_F(DateFieldKeys, AltDownAndF4OpenTheCalendarOnTheFieldsDateWhichTheKeyboardThenPicks)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Down, Qt::AltModifier},
                                                              {Qt::Key_F4, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        field->setDate(QDate(2026, 12, 20));
        QTest::keyClick(field, key, modifiers);
        QCalendarWidget* calendar = field->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
        EXPECT_EQ(field->date(), QDate(2026, 12, 20)); // the key does not step the date
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 20));

        auto* days = calendar->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 2000));
        EXPECT_EQ(field->date(), QDate(2026, 12, 21));
    }
}

TEST_F(DateFieldKeys, OtherKeysStillStepTheDateAndTabLeavesTheFieldAtOnce)
{
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2026, 12, 19));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2026, 12, 20));
    ASSERT_EQ(window.focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(window.focusWidget(), field);
    ASSERT_NE(field->calendarWidget(), nullptr);
    EXPECT_FALSE(field->calendarWidget()->isVisible());
}

} // namespace
} // namespace zor
