#pragma once
// A read-only pane of coloured lines: the main window's event panes. The
// lines are kept as compact bytes (PaneText) and made into text and laid out
// only while they are on screen, so a long list costs little memory whether
// or not the window is shown. Each line wraps at the pane's width; the
// vertical scroll bar moves a row (a laid-out row of a line) at a time. A
// caret moves with the keyboard as in a read-only text box, Shift selects,
// the mouse selects, Ctrl+C copies (and Ctrl+A selects all when the window
// has no command on it); the pane's font and palette (Base, Text) give its
// look. Screen readers read it through LinePaneAccessible.

#include "widgets/PaneText.h"

#include <QAbstractScrollArea>
#include <QString>

#include <utility>
#include <vector>

class QTextLayout;

namespace zor {

class LinePane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LinePane(QWidget* parent = nullptr);
    ~LinePane() override;

    // The lines.
    const PaneText& lines() const { return text_; }
    void clear();
    // Appends the lines after what the pane shows.
    void append(const PaneText& lines);
    void append(PaneText&& lines);
    // Replaces the lines with these, in the pane's text colour.
    void setPlainText(const QString& text);
    QString toPlainText() const { return text_.toPlainText(); }
    int lineCount() const { return text_.lineCount(); }
    QString lineText(int line) const { return text_.lineText(line); }
    // The line's colour on screen.
    QColor lineColor(int line) const;

    // The line at the top of the pane, and its row there (0 for its first).
    int firstVisibleLine() const { return top_.line; }
    int firstVisibleRow() const { return top_.row; }
    // The line under a point of the viewport (-1 below the last).
    int lineAt(QPoint point) const;
    // Scrolls to the first line and drops the selection.
    void showFirstLine();

    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The plain text by character offsets, lines joined by "\n" as
    // toPlainText gives them; for screen readers, worked out from the lines
    // on each call rather than kept.
    int characterCount() const;
    // The offset where the line starts, and the line that holds an offset
    // (its "\n" counts as the line's).
    int lineStart(int line) const;
    int lineOfOffset(int offset) const;
    int cursorPosition() const { return offsetOf(cursor_); }
    int anchorPosition() const { return offsetOf(anchor_); }
    // Puts the anchor and the caret at offsets (the text between is
    // selected) and scrolls the caret into view.
    void setSelection(int anchor, int cursor);
    // The rows of the line as laid out at the pane's width: where each begins.
    std::vector<int> rowStarts(int line) const;
    // The character's box in viewport coordinates (empty when off screen),
    // and the offset nearest a point of the viewport.
    QRect characterRect(int offset) const;
    int offsetAt(QPoint point) const;
    // Scrolls so that the character at the offset is shown.
    void ensureVisible(int offset);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A place in the text: a line and a character in it.
    struct Spot {
        int line = 0;
        int column = 0;
        auto operator<=>(const Spot&) const = default;
    };
    // A laid-out row: a line and its row.
    struct Row {
        int line = 0;
        int row = 0;
        auto operator<=>(const Row&) const = default;
    };

    // Lays the line out at the pane's width and notes how many rows it has;
    // returns its height.
    int layOutLine(QTextLayout& layout, int line) const;
    Spot spotAt(QPoint point) const;
    Spot spotOf(int offset) const;
    int offsetOf(Spot spot) const;
    bool hasSelection() const { return anchor_ != cursor_; }
    void contentChanged();
    // The text the lines add after these, and where, for screen readers.
    QString textToInsert(const PaneText& lines, int* at) const;
    void updateScrollRange();
    void selectionChanged();

    // Rows: a line not yet laid out counts as one row; a laid-out line of
    // more rows is noted in extraRows_. The scroll bar's value is the top
    // row's number.
    int rowNumber(Row row) const;
    Row rowOfNumber(int number) const;
    void noteRows(int line, int rows) const;
    void forgetRows();
    // How many rows, ending with this one, fit in the viewport.
    int rowsFittingUpTo(Row last) const;
    void scrollToRow(Row top);
    void syncScrollBarSoon() const;
    // Scrolls as little as shows the spot's row.
    void showSpot(Spot spot);
    // Where the line's first row is in the viewport, laying out the lines
    // above it down from the top; false when it starts off screen.
    bool lineTop(int line, int* y) const;

    // Whether the key moves the caret (or the selection with it).
    static bool isCaretKey(const QKeyEvent* event);
    // The caret's moves by keyboard; false for a key that moves nothing.
    bool moveCursor(const QKeyEvent* event);
    Spot rowMove(Spot from, int rows);
    Spot rowEnd(Spot from, bool end) const;
    Spot wordMove(Spot from, bool forward) const;
    // After the caret or the anchor moved: repaint and tell screen readers.
    void cursorMoved(Spot oldAnchor, Spot oldCursor);

    PaneText text_;
    Spot anchor_;
    Spot cursor_;
    Row top_;
    bool selecting_ = false;
    // The caret's x kept through moves up and down; -1 when not moving so.
    int goalX_ = -1;
    // (line, rows beyond the first) of laid-out lines of several rows, by line.
    mutable std::vector<std::pair<int, int>> extraRows_;
    mutable bool syncQueued_ = false;
};

} // namespace zor
