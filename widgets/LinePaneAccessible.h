#pragma once
// What a screen reader learns of a line pane: a read-only text of several
// lines, its plain text by character offsets (lines joined by "\n"), the
// text at an offset by character, word, row or line, each line's colour as
// its color attribute (fg-color on AT-SPI), so that today's red lines stand
// out, the caret and the selection. The text is made from the pane's lines
// on each call.

#include <QAccessibleWidget>

namespace zor {

class LinePane;

class LinePaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LinePaneAccessible(LinePane* pane);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    // The viewport and the scroll bars are the pane's own workings.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    LinePane* pane() const;
};

// Has line panes made known to screen readers as LinePaneAccessible; the
// program calls it once as it starts, before any pane is asked about.
void installLinePaneAccessibility();

} // namespace zor
