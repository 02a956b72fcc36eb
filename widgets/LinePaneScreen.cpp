// The line pane's painting, and places on screen and in the plain text.
#include "widgets/LinePane.h"

#include "widgets/LinePaneShared.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zor {

using linepane::Margin;
using linepane::rowTop;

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
    const QRect box(Margin + x, y + static_cast<int>(l.y()), std::max(1, right - x),
                    static_cast<int>(std::ceil(l.height())));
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

} // namespace zor
