#pragma once
// A read-only pane of coloured lines: the main window's event panes. The
// lines are kept as compact bytes (PaneText) and made into text and laid out
// only while they are on screen, so a long list costs little memory whether
// or not the window is shown. Each line wraps at the pane's width; the
// vertical scroll bar moves a line at a time. The mouse selects, Ctrl+C
// copies (and Ctrl+A selects all when the window has no command on it); the
// pane's font and palette (Base, Text) give its look.

#include "app/PaneText.h"

#include <QAbstractScrollArea>
#include <QString>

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

    // The line at the top of the pane, and the line under a point of the viewport (-1 below the last).
    int firstVisibleLine() const;
    int lineAt(QPoint point) const;
    // Scrolls to the first line and drops the selection.
    void showFirstLine();

    QString selectedText() const;
    void selectAll();
    void copy() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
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

    // Lays the line out at the pane's width; returns its height.
    int layOutLine(QTextLayout& layout, int line) const;
    int lineHeight(int line) const;
    Spot spotAt(QPoint point) const;
    bool hasSelection() const { return anchor_ != cursor_; }
    void contentChanged();
    void updateScrollRange();
    void selectionChanged();

    PaneText text_;
    Spot anchor_;
    Spot cursor_;
    bool selecting_ = false;
};

} // namespace zor
