// The line pane's caret, its moves by keyboard, and the selection.
#include "widgets/LinePane.h"

#include "widgets/LinePaneShared.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace zor {

using linepane::announce;
using linepane::Margin;

namespace {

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

} // namespace

// Selection and the caret

bool LinePane::isCaretKey(const QKeyEvent* event)
{
    return caretKey(event).has_value();
}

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
    const bool vertical = key->move == Move::NextRow || key->move == Move::PreviousRow || key->move == Move::NextPage
                          || key->move == Move::PreviousPage;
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
    case Move::PreviousWord: to = wordMove(to, key->move == Move::NextWord); break;
    case Move::NextRow: to = rowMove(to, 1); break;
    case Move::PreviousRow: to = rowMove(to, -1); break;
    case Move::StartOfRow:
    case Move::EndOfRow: to = rowEnd(to, key->move == Move::EndOfRow); break;
    case Move::Start: to = {}; break;
    case Move::End: to = {lineCount() - 1, text_.lineLength(lineCount() - 1)}; break;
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

} // namespace zor
