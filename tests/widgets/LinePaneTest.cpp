// The event pane as the user meets it: lines in their colours on the pane's
// background, wrapped at its width, scrolled a row at a time, selected with
// the mouse or the keyboard's caret and copied with Ctrl+C or the context
// menu's commands.

#include "widgets/LinePane.h"
#include "platform/core/Cp1251.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace zor;

namespace {

constexpr int Margin = 4; // the blank around the lines

// The last line any row of the viewport shows.
int lastShownLine(const LinePane& pane)
{
    int last = -1;
    for (int y = 0; y < pane.viewport()->height(); ++y)
        last = std::max(last, pane.lineAt(QPoint(Margin, y)));
    return last;
}

PaneText linesOf(const std::vector<std::pair<const char*, QColor>>& lines)
{
    PaneText text;
    for (const auto& [utf8, color] : lines)
        text.append(cp1251::fromUtf8(utf8).bytes, color.rgb());
    return text;
}

class LinePaneTest : public ::testing::Test {
protected:
    LinePaneTest()
    {
        pane.resize(300, 200);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    // A point in the middle of the row'th row of text from the top.
    QPoint rowPoint(int row, int x = Margin + 2) const
    {
        const double height = QFontMetricsF(pane.font()).height();
        return {x, Margin + static_cast<int>(height * (row + 0.5))};
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, pane.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pane.viewport(), &move);
        QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, to);
    }
    // Whether some pixel of the band of rows [first, last] has about this colour.
    bool shows(const QImage& image, int row, QColor color) const
    {
        const QPoint top = rowPoint(row);
        const int half = QFontMetrics(pane.font()).height() / 2;
        for (int y = std::max(0, top.y() - half); y < std::min(image.height(), top.y() + half); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                    && std::abs(c.blue() - color.blue()) < 40)
                    return true;
            }
        return false;
    }

    LinePane pane;
};

TEST_F(LinePaneTest, DraggingSelectsAndCtrlCCopiesWhatWasSelected)
{
    pane.append(linesOf({{"Сегодня  Ёлка", Qt::red}, {"Завтра  Концерт", Qt::black}, {"Через 3 дня  Бал", Qt::black}}));
    struct Case {
        const char* what;
        QPoint from;
        QPoint to;
        QString selected;
    };
    const int far = pane.viewport()->width() - 2;
    const std::vector<Case> cases = {
        {"first line to the end of the second", rowPoint(0, 0), rowPoint(1, far),
         QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт")},
        {"backwards from below the last line", QPoint(far, pane.viewport()->height() - 2), rowPoint(0, 0),
         QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт\nЧерез 3 дня  Бал")},
        {"the start of the second line to its end", rowPoint(1, 0), rowPoint(1, far),
         QStringLiteral("Завтра  Концерт")},
        {"a click selects nothing", rowPoint(1), rowPoint(1), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
        drag(c.from, c.to);
        EXPECT_EQ(pane.selectedText(), c.selected);
        QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.selected.isEmpty() ? QStringLiteral("прежнее") : c.selected);
    }
}

TEST_F(LinePaneTest, KeysMoveTheCaretShiftSelectsAndCtrlCCopies)
{
    pane.append(linesOf({{"Сегодня  Ёлка", Qt::red}, {"Завтра  Концерт", Qt::black}, {"Через 3 дня  Бал", Qt::black}}));
    pane.setFocus();
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
    constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        const char* what;
        Keys keys; // after Ctrl+Home
        QString selected;
    };
    const std::vector<Case> cases = {
        {"three characters",
         {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}},
         QStringLiteral("Сег")},
        {"to the row's end", {{Qt::Key_End, Shift}}, QStringLiteral("Сегодня  Ёлка")},
        {"a row down, then to its end",
         {{Qt::Key_Down, Shift}, {Qt::Key_End, Shift}},
         QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт")},
        {"over a line's end",
         {{Qt::Key_End, None}, {Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}},
         QStringLiteral("\nЗ")},
        {"to the end", {{Qt::Key_End, CtrlShift}}, QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт\nЧерез 3 дня  Бал")},
        {"the last word, backwards",
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Left, CtrlShift}},
         QStringLiteral("Бал")},
        {"the last row from its start",
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Shift}},
         QStringLiteral("Через 3 дня  Бал")},
        {"a page down reaches the last line",
         {{Qt::Key_PageDown, Shift}, {Qt::Key_End, Shift}},
         QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт\nЧерез 3 дня  Бал")},
        {"a move without Shift drops the selection", {{Qt::Key_Right, Shift}, {Qt::Key_Right, None}}, QString()},
        {"up from the first row goes to the start", {{Qt::Key_Right, None}, {Qt::Key_Up, Shift}}, QStringLiteral("С")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(pane.cursorPosition(), 0);
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(&pane, key, modifiers);
        EXPECT_EQ(pane.selectedText(), c.selected);
        QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
        QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.selected.isEmpty() ? QStringLiteral("прежнее") : c.selected);
    }
}

TEST_F(LinePaneTest, TheCaretAndAFocusFrameShowOnlyWithTheFocus)
{
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    pane.setPalette(palette);
    // An empty first line: the caret is all there is on its row.
    pane.setPlainText(QStringLiteral("\nЗавтра  Концерт"));
    QWidget other;
    other.show();
    const QPoint caret(Margin, rowPoint(0).y());
    const QPoint edge(0, pane.viewport()->height() / 2);
    const auto darkAt = [](const QImage& image, QPoint p) { return QColor(image.pixel(p)).lightness() < 100; };

    other.activateWindow();
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.hasFocus(); }));
    QImage image = pane.viewport()->grab().toImage();
    EXPECT_FALSE(darkAt(image, caret));
    EXPECT_EQ(QColor(image.pixel(edge)), QColor(Qt::white));

    pane.activateWindow();
    pane.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.hasFocus(); }));
    image = pane.viewport()->grab().toImage();
    EXPECT_TRUE(darkAt(image, caret));
    EXPECT_EQ(QColor(image.pixel(edge)), QColor(0, 0, 200));
}

TEST_F(LinePaneTest, TabComesInAndGoesOn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Перед"), &window);
    auto* inWindow = new LinePane(&window);
    auto* after = new QPushButton(QStringLiteral("После"), &window);
    layout->addWidget(before);
    layout->addWidget(inWindow);
    layout->addWidget(after);
    inWindow->append(linesOf({{"Завтра  Концерт", Qt::black}}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), inWindow);
    QTest::keyClick(inWindow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), inWindow);
    QTest::keyClick(inWindow, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(LinePaneTest, CtrlASelectsAllUnlessTheWindowHasACommandOnIt)
{
    pane.append(linesOf({{"Сегодня  Ёлка", Qt::red}, {"Завтра  Концерт", Qt::black}}));
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane.selectedText(), pane.toPlainText());

    // In a window whose command has Ctrl+A, the command runs and the pane keeps its selection.
    QMainWindow window;
    auto* inWindow = new LinePane(&window);
    window.setCentralWidget(inWindow);
    inWindow->append(linesOf({{"Завтра  Концерт", Qt::black}}));
    int triggered = 0;
    auto* about = new QAction(&window);
    about->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    window.addAction(about);
    QObject::connect(about, &QAction::triggered, [&] { ++triggered; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    inWindow->setFocus();
    QTest::keyClick(inWindow, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(inWindow->selectedText().isEmpty());
    // Ctrl+C stays the pane's.
    inWindow->selectAll();
    QTest::keyClick(inWindow, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Завтра  Концерт"));
}

TEST_F(LinePaneTest, LinesArePaintedInTheirColoursOnThePaneBackground)
{
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 200));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    pane.setPalette(palette);
    QFont font = pane.font();
    font.setBold(true);
    font.setPointSize(14);
    pane.setFont(font);
    // The second line's colour is the pane's own text colour.
    PaneText text = linesOf({{"Сегодня  ШШШШШШ", Qt::red}});
    text.append(cp1251::fromUtf8("Завтра  ШШШШШШ").bytes, PaneText::PaneColor);
    text.append(cp1251::fromUtf8("Через 2 дня  ШШШШШ").bytes, QColor(0, 160, 0).rgb());
    pane.append(text);
    const QImage image = pane.viewport()->grab().toImage();

    EXPECT_EQ(image.pixelColor(image.width() - Margin, image.height() - Margin), QColor(255, 255, 200));
    EXPECT_TRUE(shows(image, 0, Qt::red));
    EXPECT_FALSE(shows(image, 0, QColor(0, 0, 255)));
    EXPECT_TRUE(shows(image, 1, QColor(0, 0, 255)));
    EXPECT_FALSE(shows(image, 1, Qt::red));
    EXPECT_TRUE(shows(image, 2, QColor(0, 160, 0)));
    EXPECT_EQ(pane.lineColor(1), QColor(0, 0, 255));
}

TEST_F(LinePaneTest, ALongLineWrapsAndTheScrollBarReachesTheLastLine)
{
    PaneText text;
    text.append(cp1251::fromUtf8("Через 2 дня  " + std::string(200, 'w') + " конец").bytes, QColor(Qt::black).rgb());
    for (int i = 0; i < 200; ++i)
        text.append(cp1251::fromUtf8("Завтра  строка " + std::to_string(i)).bytes, QColor(Qt::black).rgb());
    pane.append(text);
    // The wrapped line takes more than one row: the next row down is still it.
    int row = 0;
    while (pane.lineAt(rowPoint(row)) == 0)
        ++row;
    EXPECT_GE(row, 2);
    EXPECT_EQ(pane.lineAt(rowPoint(row)), 1);

    QScrollBar* bar = pane.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    // The wrapped line's rows, found as it was laid out, join the range.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar->setValue(bar->maximum());
        return lastShownLine(pane) == pane.lineCount() - 1;
    }));
    // At the end the last row sits at the bottom, no row later than needed.
    const QRect lastChar = pane.characterRect(pane.characterCount() - 1);
    EXPECT_LE(lastChar.bottom(), pane.viewport()->height());
    EXPECT_GT(lastChar.bottom(), pane.viewport()->height() - 2 * lastChar.height());
    QTest::keyClick(&pane, Qt::Key_PageUp);
    EXPECT_LT(bar->value(), bar->maximum());

    pane.selectAll();
    pane.showFirstLine();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(pane.firstVisibleLine(), 0);
    EXPECT_TRUE(pane.selectedText().isEmpty());
}

// An entry of more rows than the pane shows: every row of it can be brought
// into view, by the scroll bar, the wheel and the caret.
TEST_F(LinePaneTest, EveryRowOfATallEntryInAShortPaneCanBeShown)
{
    const QString tall =
        QStringLiteral("Через 2 дня  ") + QStringLiteral("концерт ").repeated(30) + QStringLiteral("конец");
    pane.setPlainText(tall + QStringLiteral("\nЗавтра  Бал"));
    const int rowHeight = QFontMetrics(pane.font()).height();
    pane.resize(300, pane.height() - pane.viewport()->height() + Margin + 4 * rowHeight + 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.viewport()->height() < 5 * rowHeight; }));
    const int rows = static_cast<int>(pane.rowStarts(0).size());
    ASSERT_GE(rows, 6);
    const int lastOfTall = static_cast<int>(tall.size()) - 1;
    const auto shown = [&](int offset) {
        const QRect box = pane.characterRect(offset);
        return !box.isEmpty() && box.top() >= 0 && box.bottom() <= pane.viewport()->height();
    };
    ASSERT_FALSE(shown(lastOfTall));

    // The scroll bar: a row a step, through the entry's rows.
    QScrollBar* bar = pane.verticalScrollBar();
    ASSERT_GE(bar->maximum(), rows - 4);
    for (int value = 0; value < rows && value <= bar->maximum(); ++value) {
        bar->setValue(value);
        EXPECT_EQ(pane.firstVisibleLine(), 0);
        EXPECT_EQ(pane.firstVisibleRow(), value);
    }
    bar->setValue(bar->maximum());
    EXPECT_TRUE(shown(lastOfTall));
    EXPECT_TRUE(shown(pane.characterCount() - 1));

    // The wheel.
    pane.showFirstLine();
    ASSERT_FALSE(shown(lastOfTall));
    const QPoint middle = pane.viewport()->rect().center();
    for (int turn = 0; turn < 10 && !shown(lastOfTall); ++turn) {
        QWheelEvent wheel(middle, pane.viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane.viewport(), &wheel);
    }
    EXPECT_TRUE(shown(lastOfTall));
    EXPECT_EQ(pane.firstVisibleLine(), 0);

    // The caret, a row at a time, keeps itself in view.
    pane.showFirstLine();
    pane.setFocus();
    for (int row = 1; row < rows; ++row) {
        QTest::keyClick(&pane, Qt::Key_Down);
        EXPECT_TRUE(shown(pane.cursorPosition())) << "row " << row;
    }
    QTest::keyClick(&pane, Qt::Key_End);
    EXPECT_EQ(pane.cursorPosition(), lastOfTall + 1);
    EXPECT_TRUE(shown(lastOfTall));
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(pane.firstVisibleRow(), 0);
}

TEST_F(LinePaneTest, PlainTextRoundTripsAndClearLeavesNothing)
{
    const std::vector<QString> texts = {QStringLiteral("redDates"), QStringLiteral("одна\nдве\n\nчетыре"), QString()};
    for (const QString& t : texts) {
        pane.setPlainText(t);
        EXPECT_EQ(pane.toPlainText(), t);
        EXPECT_EQ(pane.lineCount(), t.isEmpty() ? 0 : static_cast<int>(t.count(QLatin1Char('\n'))) + 1);
    }
    // An empty line takes a row of its own.
    pane.setPlainText(QStringLiteral("одна\nдве\n\nчетыре"));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(pane.lineAt(rowPoint(row)), row);
    pane.clear();
    EXPECT_EQ(pane.lineCount(), 0);
    EXPECT_TRUE(pane.lines().empty());
    EXPECT_EQ(pane.lines().heapBytes(), 0u);
    EXPECT_EQ(pane.lineAt(rowPoint(0)), -1);
}

} // namespace

namespace {

// The window stays hidden in the tray while the panes are filled; shown
// later, the pane scrolls to its last line all the same.
TEST(LinePaneHidden, LinesWrittenWhileHiddenScrollOnceShown)
{
    LinePane pane;
    pane.resize(300, 200);
    PaneText text;
    for (int i = 0; i < 100; ++i)
        text.append(cp1251::fromUtf8("Завтра  строка " + std::to_string(i)).bytes, QColor(Qt::black).rgb());
    pane.append(text);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QScrollBar* bar = pane.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 50);
    bar->setValue(bar->maximum());
    EXPECT_EQ(lastShownLine(pane), pane.lineCount() - 1);
}

} // namespace
