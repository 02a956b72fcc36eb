#include "widgets/LinePaneAccessible.h"

#include "widgets/LinePane.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zor {

namespace {

QString rgbText(const QColor& color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QAccessibleInterface* linePaneInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(LinePane::staticMetaObject.className()) && object && object->isWidgetType())
        return new LinePaneAccessible(static_cast<LinePane*>(object));
    return nullptr;
}

} // namespace

LinePaneAccessible::LinePaneAccessible(LinePane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

LinePane* LinePaneAccessible::pane() const
{
    return static_cast<LinePane*>(widget());
}

void* LinePaneAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LinePaneAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

// Selection and caret

void LinePaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const int anchor = pane()->anchorPosition();
    const int cursor = pane()->cursorPosition();
    *startOffset = std::min(anchor, cursor);
    *endOffset = std::max(anchor, cursor);
}

int LinePaneAccessible::selectionCount() const
{
    return pane()->selectedText().isEmpty() ? 0 : 1;
}

void LinePaneAccessible::addSelection(int startOffset, int endOffset)
{
    // The pane has one selection: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

void LinePaneAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void LinePaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    pane()->setSelection(std::clamp(startOffset, 0, count), endOffset < 0 ? count : std::min(endOffset, count));
}

int LinePaneAccessible::cursorPosition() const
{
    return pane()->cursorPosition();
}

void LinePaneAccessible::setCursorPosition(int position)
{
    const int at = std::clamp(position, 0, characterCount());
    pane()->setSelection(at, at);
}

// Text

int LinePaneAccessible::characterCount() const
{
    return pane()->characterCount();
}

QString LinePaneAccessible::text(int startOffset, int endOffset) const
{
    const LinePane* p = pane();
    if (endOffset < 0)
        endOffset = characterCount();
    QString text;
    int lineStart = 0;
    for (int line = 0; line < p->lineCount() && lineStart < endOffset; ++line) {
        const int length = p->lines().lineLength(line);
        const int lineEnd = lineStart + length; // where its "\n" is
        if (lineEnd >= startOffset) {
            const int from = std::max(startOffset, lineStart) - lineStart;
            const int to = std::min(endOffset, lineEnd) - lineStart;
            if (to > from)
                text += p->lineText(line).mid(from, to - from);
            if (line + 1 < p->lineCount() && lineEnd >= startOffset && lineEnd < endOffset)
                text += QLatin1Char('\n');
        }
        lineStart = lineEnd + 1;
    }
    return text;
}

QString LinePaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const LinePane* p = pane();
    const int count = characterCount();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > count || count == 0)
        return {};
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    if (boundaryType == QAccessible::CharBoundary) {
        if (offset == count) {
            *startOffset = *endOffset = count;
            return {};
        }
        QString c = text(offset, std::min(count, offset + 2));
        if (!(c.size() == 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate()))
            c.truncate(1);
        *startOffset = offset;
        *endOffset = offset + static_cast<int>(c.size());
        return c;
    }
    // At the very end the last piece is meant.
    if (offset == count)
        --offset;
    const int line = p->lineOfOffset(offset);
    const int start = p->lineStart(line);
    const int length = p->lines().lineLength(line);
    const int column = offset - start;
    const int afterEnd = line + 1 < p->lineCount() ? 1 : 0; // its "\n"
    int from = 0;
    int to = length + afterEnd;
    if (boundaryType == QAccessible::WordBoundary) {
        if (column >= length) {
            from = length; // the "\n" between lines
        } else {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, p->lineText(line));
            finder.setPosition(column);
            from = finder.isAtBoundary() ? column : static_cast<int>(finder.toPreviousBoundary());
            finder.setPosition(column);
            const qsizetype next = finder.toNextBoundary();
            to = next < 0 ? length : static_cast<int>(next);
        }
    } else if (boundaryType == QAccessible::LineBoundary) {
        // A row as the pane shows it, as the caret moves up and down by rows.
        const std::vector<int> rows = p->rowStarts(line);
        const auto after = std::upper_bound(rows.begin(), rows.end(), column);
        from = *std::prev(after);
        if (after != rows.end())
            to = *after;
    }
    // Sentences and paragraphs are whole lines.
    *startOffset = start + from;
    *endOffset = start + to;
    return text(*startOffset, *endOffset);
}

QString LinePaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    int start = -1;
    int end = -1;
    textAtOffset(offset, boundaryType, &start, &end);
    if (boundaryType == QAccessible::NoBoundary || start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString LinePaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    int start = -1;
    int end = -1;
    textAtOffset(offset, boundaryType, &start, &end);
    if (boundaryType == QAccessible::NoBoundary || end < 0 || end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QString LinePaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    const LinePane* p = pane();
    const int count = characterCount();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > count || count == 0)
        return {};
    // A run of lines of one colour, with the "\n" after each.
    const int line = p->lineOfOffset(std::min(offset, count - 1));
    const auto [first, end] = p->lines().colorRun(line);
    *startOffset = p->lineStart(first);
    *endOffset = p->lineStart(end - 1) + p->lines().lineLength(end - 1) + (end < p->lineCount() ? 1 : 0);
    // Named as Qt names a rich text's attributes; its bridge to the desktop's
    // accessibility bus turns "color:rgb(r,g,b)" into fg-color "r,g,b".
    const QFont font = p->font();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;color:%3;background-color:%4;")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(rgbText(p->lineColor(line)))
        .arg(rgbText(p->palette().color(QPalette::Base)));
}

// Places on screen

QRect LinePaneAccessible::characterRect(int offset) const
{
    const QRect box = pane()->characterRect(offset);
    if (box.isEmpty())
        return {};
    return {pane()->viewport()->mapToGlobal(box.topLeft()), box.size()};
}

int LinePaneAccessible::offsetAtPoint(const QPoint& point) const
{
    const QWidget* viewport = pane()->viewport();
    const QPoint local = viewport->mapFromGlobal(point);
    return viewport->rect().contains(local) ? pane()->offsetAt(local) : -1;
}

void LinePaneAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    pane()->ensureVisible(std::clamp(endIndex, 0, characterCount()));
    pane()->ensureVisible(std::clamp(startIndex, 0, characterCount()));
}

void installLinePaneAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(linePaneInterface);
        return true;
    }();
    (void)installed;
}

} // namespace zor
