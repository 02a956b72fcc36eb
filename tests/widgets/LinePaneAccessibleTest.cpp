// The event pane as a screen reader meets it through Qt's accessibility
// API: a read-only text with a name, its lines as text by offsets, today's
// red lines told apart by their colour attribute, the caret and selection
// both read and set. (What it tells of changes is in LinePaneToldTest: the
// offscreen platform has no accessibility to tell.)

#include "widgets/LinePaneAccessible.h"
#include "platform/core/Cp1251.h"
#include "widgets/LinePane.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zor;

namespace {

PaneText linesOf(const std::vector<std::pair<const char*, QColor>>& lines)
{
    PaneText text;
    for (const auto& [utf8, color] : lines)
        text.append(cp1251::fromUtf8(utf8).bytes, color.rgb());
    return text;
}

const QString Plain = QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт\nЧерез 3 дня  Бал");

class LinePaneAccessibleTest : public ::testing::Test {
protected:
    LinePaneAccessibleTest()
    {
        installLinePaneAccessibility();
        pane.setAccessibleName(QStringLiteral("События"));
        pane.resize(300, 200);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.append(
            linesOf({{"Сегодня  Ёлка", Qt::red}, {"Завтра  Концерт", Qt::black}, {"Через 3 дня  Бал", Qt::black}}));
        a11y = QAccessible::queryAccessibleInterface(&pane);
        text = a11y ? a11y->textInterface() : nullptr;
    }
    LinePane pane;
    QAccessibleInterface* a11y = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

TEST_F(LinePaneAccessibleTest, IsANamedReadOnlyTextOfTheLines)
{
    ASSERT_NE(a11y, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::EditableText);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("События"));
    const QAccessible::State state = a11y->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.selectableText);
    EXPECT_TRUE(state.focusable);
    EXPECT_EQ(text->characterCount(), Plain.size());
    EXPECT_EQ(text->text(0, text->characterCount()), Plain);
    EXPECT_EQ(text->text(10, 20), Plain.mid(10, 10)); // across a line's end
    EXPECT_EQ(text->text(14, -1), Plain.mid(14));
}

TEST_F(LinePaneAccessibleTest, TextAtBeforeAndAfterAnOffset)
{
    ASSERT_NE(text, nullptr);
    enum Where { At, Before, After };
    struct Case {
        Where where;
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString expected;
        int start;
    };
    const int second = Plain.indexOf(QStringLiteral("Завтра"));
    const int third = Plain.indexOf(QStringLiteral("Через"));
    const int concert = Plain.indexOf(QStringLiteral("Концерт"));
    const int end = static_cast<int>(Plain.size());
    const std::vector<Case> cases = {
        {At, second + 2, QAccessible::LineBoundary, QStringLiteral("Завтра  Концерт\n"), second},
        {At, end, QAccessible::LineBoundary, QStringLiteral("Через 3 дня  Бал"), third},
        {Before, second + 2, QAccessible::LineBoundary, QStringLiteral("Сегодня  Ёлка\n"), 0},
        {After, second + 2, QAccessible::LineBoundary, QStringLiteral("Через 3 дня  Бал"), third},
        {Before, 3, QAccessible::LineBoundary, QString(), -1},
        {At, concert + 3, QAccessible::WordBoundary, QStringLiteral("Концерт"), concert},
        {At, second + 1, QAccessible::WordBoundary, QStringLiteral("Завтра"), second},
        {At, 0, QAccessible::CharBoundary, QStringLiteral("С"), 0},
        {After, 0, QAccessible::CharBoundary, QStringLiteral("е"), 1},
        {Before, second, QAccessible::CharBoundary, QStringLiteral("\n"), second - 1},
        {At, concert, QAccessible::ParagraphBoundary, QStringLiteral("Завтра  Концерт\n"), second},
        {At, 5, QAccessible::NoBoundary, Plain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString() + " at " + std::to_string(c.offset));
        int from = -2;
        int to = -2;
        const QString got = c.where == At       ? text->textAtOffset(c.offset, c.boundary, &from, &to)
                            : c.where == Before ? text->textBeforeOffset(c.offset, c.boundary, &from, &to)
                                                : text->textAfterOffset(c.offset, c.boundary, &from, &to);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(from, c.start);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(to, c.start + c.expected.size());
        }
    }
}

TEST_F(LinePaneAccessibleTest, ALineIsTheRowShownAndAParagraphTheWholeEntry)
{
    ASSERT_NE(text, nullptr);
    const QString entry =
        QStringLiteral("Через 2 дня  ") + QStringLiteral("концерт ").repeated(20) + QStringLiteral("конец");
    pane.setPlainText(entry);
    const std::vector<int> rows = pane.rowStarts(0);
    ASSERT_GE(rows.size(), 3u);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(rows[1] + 1, QAccessible::LineBoundary, &start, &end),
              entry.mid(rows[1], rows[2] - rows[1]));
    EXPECT_EQ(start, rows[1]);
    EXPECT_EQ(text->textAtOffset(entry.size(), QAccessible::LineBoundary, &start, &end), entry.mid(rows.back()));
    EXPECT_EQ(text->textAtOffset(rows[1] + 1, QAccessible::ParagraphBoundary, &start, &end), entry);
}

TEST_F(LinePaneAccessibleTest, TodaysRedLinesHaveTheirOwnColourAttribute)
{
    ASSERT_NE(text, nullptr);
    int start = -1;
    int end = -1;
    const QString red = text->attributes(3, &start, &end);
    EXPECT_TRUE(red.contains(QStringLiteral("color:rgb(255,0,0);"))) << red.toStdString();
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, Plain.indexOf(QStringLiteral("Завтра"))); // with the line's "\n"

    const QString normal = text->attributes(end, &start, &end);
    EXPECT_TRUE(normal.contains(QStringLiteral(";color:rgb(0,0,0);"))) << normal.toStdString();
    EXPECT_EQ(start, Plain.indexOf(QStringLiteral("Завтра")));
    EXPECT_EQ(end, Plain.size());
}

TEST_F(LinePaneAccessibleTest, CaretAndSelectionAreReadAndSet)
{
    ASSERT_NE(text, nullptr);
    const int second = Plain.indexOf(QStringLiteral("Завтра"));
    text->setSelection(0, second, second + 6);
    EXPECT_EQ(pane.selectedText(), QStringLiteral("Завтра"));
    EXPECT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, second);
    EXPECT_EQ(end, second + 6);
    EXPECT_EQ(text->cursorPosition(), second + 6);

    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_TRUE(pane.selectedText().isEmpty());

    // The keyboard's caret and selection, as the interface reads them.
    text->setCursorPosition(2);
    EXPECT_EQ(pane.cursorPosition(), 2);
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->cursorPosition(), 4);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    QTest::keyClick(&pane, Qt::Key_Down);
    EXPECT_EQ(pane.lineOfOffset(text->cursorPosition()), 1);
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(LinePaneAccessibleTest, CharacterBoxesMatchThePlacesOnScreen)
{
    ASSERT_NE(text, nullptr);
    const int concert = Plain.indexOf(QStringLiteral("Концерт"));
    const QRect box = text->characterRect(concert);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), concert);
    EXPECT_EQ(text->offsetAtPoint(pane.viewport()->mapToGlobal(QPoint(-5, -5))), -1);
    EXPECT_LT(text->characterRect(0).top(), box.top());
}

} // namespace
