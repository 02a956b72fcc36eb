#pragma once
// How the event list window shows a line that the scans cannot read: a
// colour, an icon and the reason in its tooltip.

#include "events/core/LineProblems.h"

#include <QString>

class QListWidgetItem;

namespace zor {

// The reason as the tooltip gives it.
QString lineProblemText(events::LineProblem problem);

// Marks the item, or leaves it as an ordinary line when there is no problem.
void showLineProblem(QListWidgetItem& item, std::optional<events::LineProblem> problem);

// The status line of a file with that many marked lines.
QString unreadableLinesStatus(int count);

} // namespace zor
