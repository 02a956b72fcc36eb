#include "widgets/LinePane.h"

#include "platform/qt/Text.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zor {

namespace {

// Blank space around the lines, as a text box leaves it.
constexpr int Margin = 4;

enum class Move {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextRow,
    PreviousRow,
    StartOfRow,
    EndOfRow,
    Start,
    End,
    NextPage,
    PreviousPage
};

struct CaretKey {
    Move move;
    bool select;
};

// The caret's move a key asks for, as in a read-only text box.
std::optional<CaretKey> caretKey(const QKeyEvent* event)
{
    struct Keys {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move what;
    };
    static constexpr Keys keys[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextRow},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousRow},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::StartOfRow},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::EndOfRow},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::Start},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::End},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
    };
    for (const Keys& k : keys) {
        if (event->matches(k.move))
            return CaretKey{k.what, false};
        if (event->matches(k.select))
            return CaretKey{k.what, true};
    }
    return std::nullopt;
}

// The top of a laid-out row in its line.
int rowTop(const QTextLayout& layout, int row)
{
    return row > 0 && row < layout.lineCount() ? static_cast<int>(layout.lineAt(row).y()) : 0;
}

void announce(QAccessibleEvent&& event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace

LinePane::LinePane(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

LinePane::~LinePane() = default;

void LinePane::clear()
{
    // Screen readers are told what went; the text is made only for them.
    QString removed;
    if (QAccessible::isActive() && !text_.empty())
        removed = text_.toPlainText();
    text_.clear();
    contentChanged();
    if (!removed.isEmpty())
        announce(QAccessibleTextRemoveEvent(this, 0, removed));
}

QString LinePane::textToInsert(const PaneText& lines, int* at) const
{
    // Made only while a screen reader listens.
    if (!QAccessible::isActive() || lines.empty())
        return {};
    *at = characterCount();
    return (text_.empty() ? QString() : QStringLiteral("\n")) + lines.toPlainText();
}

void LinePane::append(const PaneText& lines)
{
    if (lines.empty())
        return;
    int at = 0;
    const QString inserted = textToInsert(lines, &at);
    text_.append(lines);
    contentChanged();
    if (!inserted.isEmpty())
        announce(QAccessibleTextInsertEvent(this, at, inserted));
}

void LinePane::append(PaneText&& lines)
{
    if (lines.empty())
        return;
    int at = 0;
    const QString inserted = textToInsert(lines, &at);
    text_.append(std::move(lines));
    contentChanged();
    if (!inserted.isEmpty())
        announce(QAccessibleTextInsertEvent(this, at, inserted));
}

void LinePane::setPlainText(const QString& text)
{
    clear();
    PaneText lines;
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines.append(toCp1251(line, nullptr, true).value_or(std::string()), PaneText::PaneColor);
    append(std::move(lines));
}

QColor LinePane::lineColor(int line) const
{
    const QRgb rgb = text_.lineColor(line);
    return rgb == PaneText::PaneColor ? palette().color(QPalette::Text) : QColor(rgb);
}

void LinePane::contentChanged()
{
    anchor_ = cursor_ = Spot{};
    selecting_ = false;
    goalX_ = -1;
    if (text_.empty()) {
        forgetRows();
        top_ = Row{};
    }
    updateScrollRange();
    viewport()->update();
}

int LinePane::layOutLine(QTextLayout& layout, int line) const
{
    layout.setText(text_.lineText(line));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal width = std::max(1, viewport()->width() - 2 * Margin);
    // Rows at whole pixels, so that rows add up exactly.
    int height = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        l.setPosition(QPointF(0, height));
        height += static_cast<int>(std::ceil(l.height()));
    }
    layout.endLayout();
    // An empty line has a row too.
    noteRows(line, std::max(1, layout.lineCount()));
    return height;
}

// Rows

int LinePane::rowNumber(Row row) const
{
    int number = row.line + row.row;
    for (const auto& [line, extra] : extraRows_) {
        if (line >= row.line)
            break;
        number += extra;
    }
    return number;
}

LinePane::Row LinePane::rowOfNumber(int number) const
{
    int extraAbove = 0;
    for (const auto& [line, extra] : extraRows_) {
        const int first = line + extraAbove; // the number of the line's first row
        if (number < first)
            break;
        if (number <= first + extra)
            return {line, number - first};
        extraAbove += extra;
    }
    return {number - extraAbove, 0};
}

void LinePane::noteRows(int line, int rows) const
{
    const auto at = std::lower_bound(extraRows_.begin(), extraRows_.end(), line,
                                     [](const std::pair<int, int>& e, int l) { return e.first < l; });
    const bool known = at != extraRows_.end() && at->first == line;
    if (rows <= 1) {
        if (!known)
            return;
        extraRows_.erase(at);
    } else if (known) {
        if (at->second == rows - 1)
            return;
        at->second = rows - 1;
    } else {
        extraRows_.insert(at, {line, rows - 1});
    }
    syncScrollBarSoon();
}

void LinePane::forgetRows()
{
    std::vector<std::pair<int, int>>().swap(extraRows_);
    top_.row = 0;
}

void LinePane::syncScrollBarSoon() const
{
    // A line laid out for the first time may have more rows than counted:
    // the scroll bar follows once the paint or the move that found it is done.
    if (syncQueued_)
        return;
    syncQueued_ = true;
    auto* self = const_cast<LinePane*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->syncQueued_ = false;
            self->updateScrollRange();
        },
        Qt::QueuedConnection);
}

int LinePane::rowsFittingUpTo(Row last) const
{
    const int room = viewport()->height() - Margin;
    int used = 0;
    int count = 0;
    QTextLayout layout;
    for (int line = last.line; line >= 0; --line) {
        layOutLine(layout, line);
        const int rows = std::max(1, layout.lineCount());
        for (int row = line == last.line ? std::min(last.row, rows - 1) : rows - 1; row >= 0; --row) {
            used += layout.lineCount() == 0 ? 0 : static_cast<int>(std::ceil(layout.lineAt(row).height()));
            if (used > room && count > 0)
                return count;
            ++count;
        }
    }
    return count;
}

void LinePane::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // A hidden pane lays out nothing: the range is set when it is shown.
    if (!isVisible() || text_.empty()) {
        bar->setRange(0, 0);
        return;
    }
    // The last top row is the one from which the last row just fits.
    QTextLayout layout;
    layOutLine(layout, lineCount() - 1);
    const Row last{lineCount() - 1, std::max(0, layout.lineCount() - 1)};
    const int fit = rowsFittingUpTo(last);
    const int maximum = std::max(0, rowNumber(last) - fit + 1);
    const int wanted = rowNumber(top_);
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(1, (viewport()->height() - Margin) / std::max(1, fontMetrics().lineSpacing())));
    bar->setValue(wanted);
    top_ = rowOfNumber(bar->value());
}

void LinePane::scrollToRow(Row top)
{
    top_ = top;
    updateScrollRange();
    viewport()->update();
}

void LinePane::showSpot(Spot spot)
{
    if (!isVisible() || text_.empty())
        return;
    QTextLayout layout;
    layOutLine(layout, spot.line);
    const QTextLine l = layout.lineForTextPosition(spot.column);
    const Row row{spot.line, l.isValid() ? l.lineNumber() : 0};
    const int fit = rowsFittingUpTo(row);
    const int number = rowNumber(row);
    const int top = rowNumber(top_);
    if (top > number)
        scrollToRow(row);
    else if (top < number - fit + 1)
        scrollToRow(rowOfNumber(number - fit + 1));
}

void LinePane::showFirstLine()
{
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    anchor_ = cursor_ = Spot{};
    goalX_ = -1;
    scrollToRow(Row{});
    cursorMoved(oldAnchor, oldCursor);
}

void LinePane::scrollContentsBy(int, int)
{
    top_ = rowOfNumber(verticalScrollBar()->value());
    viewport()->update();
}

// Painting and places on screen

void LinePane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    QTextLayout::FormatRange selected;
    selected.format.setBackground(palette().brush(QPalette::Highlight));
    selected.format.setForeground(palette().brush(QPalette::HighlightedText));
    const bool focused = hasFocus();
    int y = top_ == Row{} ? Margin : 0;
    for (int line = top_.line; line < lineCount() && y < viewport()->height(); ++line) {
        QTextLayout layout;
        const int height = layOutLine(layout, line);
        const int skip = line == top_.line ? rowTop(layout, top_.row) : 0;
        const QPointF at(Margin, y - skip);
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && line >= from.line && line <= to.line) {
            selected.start = line == from.line ? from.column : 0;
            const int end = line == to.line ? to.column : static_cast<int>(layout.text().size());
            selected.length = end - selected.start;
            if (selected.length > 0)
                selections.push_back(selected);
        }
        painter.setPen(lineColor(line));
        layout.draw(&painter, at, selections);
        if (focused && line == cursor_.line) {
            painter.setPen(palette().color(QPalette::Text));
            layout.drawCursor(&painter, at, cursor_.column, 1);
        }
        y += height - skip;
    }
    // The focus mark: a frame in the highlight colour inside the pane's edge.
    if (focused) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

LinePane::Spot LinePane::spotAt(QPoint point) const
{
    if (text_.empty())
        return {};
    int y = top_ == Row{} ? Margin : 0;
    QTextLayout layout;
    for (int line = top_.line; line < lineCount(); ++line) {
        const int height = layOutLine(layout, line);
        const int first = line == top_.line ? top_.row : 0;
        const int lineY = y - rowTop(layout, first);
        for (int i = first; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            if (point.y() < lineY + l.y() + l.height())
                return {line, l.xToCursor(point.x() - Margin)};
        }
        y = lineY + height;
        if (y > viewport()->height())
            return {line, static_cast<int>(layout.text().size())};
    }
    return {lineCount() - 1, text_.lineLength(lineCount() - 1)};
}

int LinePane::lineAt(QPoint point) const
{
    if (point.y() < 0 || text_.empty())
        return -1;
    // The margin above the first line counts as the line's.
    int y = top_ == Row{} ? Margin : 0;
    QTextLayout layout;
    for (int line = top_.line; line < lineCount() && y < viewport()->height(); ++line) {
        const int height = layOutLine(layout, line);
        y += height - (line == top_.line ? rowTop(layout, top_.row) : 0);
        if (point.y() < y)
            return line;
    }
    return -1;
}

bool LinePane::lineTop(int line, int* y) const
{
    if (line < top_.line)
        return false;
    int at = top_ == Row{} ? Margin : 0;
    QTextLayout layout;
    for (int l = top_.line; l < line; ++l) {
        at += layOutLine(layout, l) - (l == top_.line ? rowTop(layout, top_.row) : 0);
        if (at >= viewport()->height())
            return false;
    }
    if (line == top_.line) {
        layOutLine(layout, line);
        at -= rowTop(layout, top_.row);
    }
    *y = at;
    return true;
}

QRect LinePane::characterRect(int offset) const
{
    if (text_.empty())
        return {};
    const Spot spot = spotOf(offset);
    int y = 0;
    if (!lineTop(spot.line, &y))
        return {};
    QTextLayout layout;
    layOutLine(layout, spot.line);
    const QTextLine l = layout.lineForTextPosition(spot.column);
    if (!l.isValid() || (spot.line == top_.line && l.lineNumber() < top_.row))
        return {};
    const int x = static_cast<int>(l.cursorToX(spot.column));
    const int length = static_cast<int>(layout.text().size());
    const int right = spot.column < length ? static_cast<int>(l.cursorToX(spot.column + 1)) : x + 1;
    const QRect box(Margin + x, y + static_cast<int>(l.y()), std::max(1, right - x), static_cast<int>(std::ceil(l.height())));
    return box.top() < viewport()->height() ? box : QRect();
}

int LinePane::offsetAt(QPoint point) const
{
    return offsetOf(spotAt(point));
}

void LinePane::ensureVisible(int offset)
{
    showSpot(spotOf(offset));
}

std::vector<int> LinePane::rowStarts(int line) const
{
    QTextLayout layout;
    layOutLine(layout, line);
    std::vector<int> starts;
    for (int i = 0; i < layout.lineCount(); ++i)
        starts.push_back(layout.lineAt(i).textStart());
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

// Offsets of the plain text

int LinePane::lineStart(int line) const
{
    int start = 0;
    for (int l = 0; l < line && l < lineCount(); ++l)
        start += text_.lineLength(l) + 1;
    return start;
}

int LinePane::characterCount() const
{
    return text_.empty() ? 0 : lineStart(lineCount() - 1) + text_.lineLength(lineCount() - 1);
}

int LinePane::lineOfOffset(int offset) const
{
    int start = 0;
    for (int line = 0; line < lineCount(); ++line) {
        start += text_.lineLength(line);
        if (offset <= start)
            return line;
        ++start;
    }
    return std::max(0, lineCount() - 1);
}

LinePane::Spot LinePane::spotOf(int offset) const
{
    if (text_.empty())
        return {};
    const int line = lineOfOffset(offset);
    return {line, std::clamp(offset - lineStart(line), 0, text_.lineLength(line))};
}

int LinePane::offsetOf(Spot spot) const
{
    return text_.empty() ? 0 : lineStart(spot.line) + spot.column;
}

// Selection and the caret

QString LinePane::selectedText() const
{
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    QString text;
    for (int line = from.line; hasSelection() && line <= to.line; ++line) {
        const QString whole = text_.lineText(line);
        const int start = line == from.line ? from.column : 0;
        const int end = line == to.line ? to.column : static_cast<int>(whole.size());
        if (line > from.line)
            text += QLatin1Char('\n');
        text += whole.mid(start, end - start);
    }
    return text;
}

void LinePane::selectAll()
{
    if (text_.empty())
        return;
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    anchor_ = Spot{};
    cursor_ = Spot{lineCount() - 1, text_.lineLength(lineCount() - 1)};
    cursorMoved(oldAnchor, oldCursor);
    selectionChanged();
}

void LinePane::setSelection(int anchor, int cursor)
{
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    anchor_ = spotOf(anchor);
    cursor_ = spotOf(cursor);
    goalX_ = -1;
    showSpot(cursor_);
    cursorMoved(oldAnchor, oldCursor);
    selectionChanged();
}

void LinePane::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LinePane::selectionChanged()
{
    viewport()->update();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LinePane::cursorMoved(Spot oldAnchor, Spot oldCursor)
{
    viewport()->update();
    if (!QAccessible::isActive())
        return;
    const int cursor = offsetOf(cursor_);
    if (cursor_ != oldCursor)
        announce(QAccessibleTextCursorEvent(this, cursor));
    if (std::minmax(anchor_, cursor_) != std::minmax(oldAnchor, oldCursor)) {
        const int anchor = offsetOf(anchor_);
        QAccessibleTextSelectionEvent event(this, std::min(anchor, cursor), std::max(anchor, cursor));
        event.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&event);
    }
}

LinePane::Spot LinePane::rowMove(Spot from, int rows)
{
    QTextLayout layout;
    layOutLine(layout, from.line);
    QTextLine l = layout.lineForTextPosition(from.column);
    int row = l.isValid() ? l.lineNumber() : 0;
    if (goalX_ < 0)
        goalX_ = l.isValid() ? static_cast<int>(l.cursorToX(from.column)) : 0;
    int line = from.line;
    for (; rows > 0; --rows) {
        if (row + 1 < layout.lineCount()) {
            ++row;
        } else if (line + 1 < lineCount()) {
            layOutLine(layout, ++line);
            row = 0;
        } else {
            return {line, text_.lineLength(line)};
        }
    }
    for (; rows < 0; ++rows) {
        if (row > 0) {
            --row;
        } else if (line > 0) {
            layOutLine(layout, --line);
            row = std::max(0, layout.lineCount() - 1);
        } else {
            return {0, 0};
        }
    }
    if (layout.lineCount() == 0)
        return {line, 0};
    return {line, layout.lineAt(row).xToCursor(goalX_)};
}

LinePane::Spot LinePane::rowEnd(Spot from, bool end) const
{
    QTextLayout layout;
    layOutLine(layout, from.line);
    const QTextLine l = layout.lineForTextPosition(from.column);
    if (!l.isValid())
        return {from.line, 0};
    // Past a wrapped row's end is before the space it wrapped at.
    return {from.line, end ? l.xToCursor(l.width() + Margin) : l.textStart()};
}

LinePane::Spot LinePane::wordMove(Spot from, bool forward) const
{
    const QString line = text_.lineText(from.line);
    int at = from.column;
    if (forward) {
        if (at >= line.size())
            return from.line + 1 < lineCount() ? Spot{from.line + 1, 0} : from;
        while (at < line.size() && line.at(at).isLetterOrNumber())
            ++at;
        while (at < line.size() && !line.at(at).isLetterOrNumber())
            ++at;
    } else {
        if (at == 0)
            return from.line > 0 ? Spot{from.line - 1, text_.lineLength(from.line - 1)} : from;
        while (at > 0 && !line.at(at - 1).isLetterOrNumber())
            --at;
        while (at > 0 && line.at(at - 1).isLetterOrNumber())
            --at;
    }
    return {from.line, at};
}

bool LinePane::moveCursor(const QKeyEvent* event)
{
    const std::optional<CaretKey> key = caretKey(event);
    if (!key)
        return false;
    if (text_.empty())
        return true;
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    const bool vertical = key->move == Move::NextRow || key->move == Move::PreviousRow ||
                          key->move == Move::NextPage || key->move == Move::PreviousPage;
    if (!vertical)
        goalX_ = -1;
    const int page = std::max(1, verticalScrollBar()->pageStep());
    Spot to = cursor_;
    switch (key->move) {
    case Move::NextChar:
        if (to.column < text_.lineLength(to.line)) {
            const QString line = text_.lineText(to.line);
            to.column += line.at(to.column).isHighSurrogate() && to.column + 1 < line.size() ? 2 : 1;
        } else if (to.line + 1 < lineCount()) {
            to = {to.line + 1, 0};
        }
        break;
    case Move::PreviousChar:
        if (to.column > 0) {
            const QString line = text_.lineText(to.line);
            to.column -= line.at(to.column - 1).isLowSurrogate() && to.column > 1 ? 2 : 1;
        } else if (to.line > 0) {
            to = {to.line - 1, text_.lineLength(to.line - 1)};
        }
        break;
    case Move::NextWord:
    case Move::PreviousWord:
        to = wordMove(to, key->move == Move::NextWord);
        break;
    case Move::NextRow:
        to = rowMove(to, 1);
        break;
    case Move::PreviousRow:
        to = rowMove(to, -1);
        break;
    case Move::StartOfRow:
    case Move::EndOfRow:
        to = rowEnd(to, key->move == Move::EndOfRow);
        break;
    case Move::Start:
        to = {};
        break;
    case Move::End:
        to = {lineCount() - 1, text_.lineLength(lineCount() - 1)};
        break;
    case Move::NextPage:
    case Move::PreviousPage: {
        // The page turns with the caret.
        const int rows = key->move == Move::NextPage ? page : -page;
        to = rowMove(to, rows);
        scrollToRow(rowOfNumber(std::max(0, rowNumber(top_) + rows)));
        break;
    }
    }
    cursor_ = to;
    if (!key->select)
        anchor_ = cursor_;
    showSpot(cursor_);
    cursorMoved(oldAnchor, oldCursor);
    if (key->select)
        selectionChanged();
    return true;
}

// Events

bool LinePane::event(QEvent* event)
{
    // Ctrl+C and the caret's keys are the pane's, whatever the window's
    // commands; Ctrl+A is the window's command first, as it is beside a
    // read-only text box.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || caretKey(key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        QAction* copyAction = menu.addAction(QStringLiteral("Копировать"), this, &LinePane::copy);
        copyAction->setEnabled(hasSelection());
        menu.addAction(QStringLiteral("Выделить всё"), this, &LinePane::selectAll)->setEnabled(!text_.empty());
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void LinePane::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (!moveCursor(event))
        QAbstractScrollArea::keyPressEvent(event);
}

void LinePane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LinePane::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LinePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    const Spot spot = spotAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = spot;
    cursor_ = spot;
    goalX_ = -1;
    selecting_ = true;
    cursorMoved(oldAnchor, oldCursor);
}

void LinePane::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    QPoint point = event->position().toPoint();
    // Dragging past an edge scrolls on.
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        point.setY(0);
    } else if (point.y() >= viewport()->height()) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        point.setY(viewport()->height() - 1);
    }
    const Spot oldCursor = cursor_;
    cursor_ = spotAt(point);
    cursorMoved(anchor_, oldCursor);
}

void LinePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selecting_)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    selecting_ = false;
    selectionChanged();
}

void LinePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || text_.empty())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The word under the mouse.
    const Spot oldAnchor = anchor_;
    const Spot oldCursor = cursor_;
    const Spot spot = spotAt(event->position().toPoint());
    const QString line = text_.lineText(spot.line);
    int start = spot.column;
    int end = spot.column;
    while (start > 0 && line.at(start - 1).isLetterOrNumber())
        --start;
    while (end < line.size() && line.at(end).isLetterOrNumber())
        ++end;
    anchor_ = {spot.line, start};
    cursor_ = {spot.line, end};
    selecting_ = false;
    cursorMoved(oldAnchor, oldCursor);
    selectionChanged();
}

void LinePane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Rows counted at another width no longer hold.
    forgetRows();
    updateScrollRange();
}

void LinePane::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
}

void LinePane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        if (event->type() == QEvent::FontChange)
            forgetRows();
        updateScrollRange();
        viewport()->update();
    }
}

} // namespace zor
