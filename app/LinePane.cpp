#include "app/LinePane.h"

#include "platform/qt/Text.h"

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

namespace zor {

namespace {

// Blank space around the lines, as a text box leaves it.
constexpr int Margin = 4;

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
    text_.clear();
    contentChanged();
}

void LinePane::append(const PaneText& lines)
{
    if (text_.empty() && lines.empty())
        return;
    text_.append(lines);
    contentChanged();
}

void LinePane::append(PaneText&& lines)
{
    if (text_.empty() && lines.empty())
        return;
    text_.append(std::move(lines));
    contentChanged();
}

void LinePane::setPlainText(const QString& text)
{
    text_.clear();
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            text_.append(toCp1251(line, nullptr, true).value_or(std::string()), PaneText::PaneColor);
    contentChanged();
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
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        l.setPosition(QPointF(0, height));
        height += l.height();
    }
    layout.endLayout();
    // An empty line has the height of a row too.
    return static_cast<int>(std::ceil(height));
}

int LinePane::lineHeight(int line) const
{
    QTextLayout layout;
    return layOutLine(layout, line);
}

void LinePane::updateScrollRange()
{
    // A hidden pane lays out nothing: the range is set when it is shown.
    if (!isVisible()) {
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    // The last top line is the one from which the last line just fits.
    const int room = viewport()->height() - Margin;
    int top = lineCount();
    for (int used = 0; top > 0;) {
        used += lineHeight(top - 1);
        if (used > room && top < lineCount())
            break;
        --top;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, top);
    bar->setPageStep(std::max(1, room / std::max(1, fontMetrics().lineSpacing())));
}

int LinePane::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void LinePane::showFirstLine()
{
    anchor_ = cursor_ = Spot{};
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    viewport()->update();
}

void LinePane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int top = firstVisibleLine();
    const Spot from = std::min(anchor_, cursor_);
    const Spot to = std::max(anchor_, cursor_);
    QTextLayout::FormatRange selected;
    selected.format.setBackground(palette().brush(QPalette::Highlight));
    selected.format.setForeground(palette().brush(QPalette::HighlightedText));
    int y = top == 0 ? Margin : 0;
    for (int line = top; line < lineCount() && y < viewport()->height(); ++line) {
        QTextLayout layout;
        const int height = layOutLine(layout, line);
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && line >= from.line && line <= to.line) {
            selected.start = line == from.line ? from.column : 0;
            const int end = line == to.line ? to.column : static_cast<int>(layout.text().size());
            selected.length = end - selected.start;
            if (selected.length > 0)
                selections.push_back(selected);
        }
        painter.setPen(lineColor(line));
        layout.draw(&painter, QPointF(Margin, y), selections);
        y += height;
    }
}

LinePane::Spot LinePane::spotAt(QPoint point) const
{
    const int top = firstVisibleLine();
    int y = top == 0 ? Margin : 0;
    for (int line = top; line < lineCount(); ++line) {
        QTextLayout layout;
        const int height = layOutLine(layout, line);
        if (point.y() < y + height || line + 1 == lineCount()) {
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                if (point.y() < y + l.y() + l.height() || i + 1 == layout.lineCount()) {
                    if (point.y() >= y + height)
                        return {line, static_cast<int>(layout.text().size())}; // below the last line
                    return {line, l.xToCursor(point.x() - Margin)};
                }
            }
        }
        y += height;
        if (y > viewport()->height())
            return {line, static_cast<int>(layout.text().size())};
    }
    return {};
}

int LinePane::lineAt(QPoint point) const
{
    const int top = firstVisibleLine();
    if (point.y() < 0 || top >= lineCount())
        return -1;
    int y = 0; // the margin above the first line counts as the line's
    for (int line = top; line < lineCount(); ++line) {
        if (line == 0)
            y += Margin;
        y += lineHeight(line);
        if (point.y() < y)
            return line;
    }
    return -1;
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
    anchor_ = Spot{};
    cursor_ = Spot{lineCount() - 1, static_cast<int>(lineText(lineCount() - 1).size())};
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

bool LinePane::event(QEvent* event)
{
    // Ctrl+C in the pane copies, whatever the window's commands; Ctrl+A is
    // the window's command first, as it is beside a read-only text box.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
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
    QScrollBar* bar = verticalScrollBar();
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::MoveToStartOfDocument) || event->key() == Qt::Key_Home)
        bar->setValue(bar->minimum());
    else if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End)
        bar->setValue(bar->maximum());
    else if (event->key() == Qt::Key_Up)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->key() == Qt::Key_Down)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (event->key() == Qt::Key_PageUp)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (event->key() == Qt::Key_PageDown)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void LinePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Spot spot = spotAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = spot;
    cursor_ = spot;
    selecting_ = true;
    viewport()->update();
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
    cursor_ = spotAt(point);
    viewport()->update();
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
    selectionChanged();
}

void LinePane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void LinePane::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
}

void LinePane::scrollContentsBy(int, int)
{
    viewport()->update();
}

void LinePane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateScrollRange();
        viewport()->update();
    }
}

} // namespace zor
