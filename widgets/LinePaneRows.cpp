// The line pane's rows and its scrolling a row at a time.
#include "widgets/LinePane.h"

#include "widgets/LinePaneShared.h"

#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace zor {

using linepane::Margin;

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

} // namespace zor
