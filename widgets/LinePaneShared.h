#pragma once
// What the line pane's sources share: the blank space around the lines, the
// top of a laid-out row, and the telling of a change to screen readers.

#include <QAccessible>
#include <QTextLayout>

namespace zor::linepane {

// Blank space around the lines, as a text box leaves it.
inline constexpr int Margin = 4;

// The top of a laid-out row in its line.
inline int rowTop(const QTextLayout& layout, int row)
{
    return row > 0 && row < layout.lineCount() ? static_cast<int>(layout.lineAt(row).y()) : 0;
}

inline void announce(QAccessibleEvent&& event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace zor::linepane
