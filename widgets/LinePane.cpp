#include "widgets/LinePane.h"

#include "widgets/LinePaneShared.h"

#include "platform/qt/Text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zor {

using linepane::announce;
using linepane::Margin;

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

// Events

bool LinePane::event(QEvent* event)
{
    // Ctrl+C and the caret's keys are the pane's, whatever the window's
    // commands; Ctrl+A is the window's command first, as it is beside a
    // read-only text box.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || isCaretKey(key)) {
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
