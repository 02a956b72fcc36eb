#pragma once
// How the event list window shows a line that the scans cannot read: a
// colour, an icon and the reason in its tooltip and accessible description.

#include "events/core/LineProblems.h"
#include "platform/core/TextEncoding.h"

#include <QString>

class QListWidgetItem;

namespace zor {

// The reason as the tooltip gives it; a line not laid out as the file's
// lines are is told how they are laid out, in the terms of the file's kind.
QString lineProblemText(events::LineProblem problem, events::SortMode mode);

// How the lines of a file of the kind are laid out.
QString lineLayoutText(events::SortMode mode);

// Marks the item, or leaves it as an ordinary line when there is no problem.
void showLineProblem(QListWidgetItem& item, std::optional<events::LineProblem> problem, events::SortMode mode);

// Marks a line of a file with the UTF-8 mark that does not read as UTF-8:
// it is shown as Windows-1251.
void showNotUtf8(QListWidgetItem& item);

// The encoding as the status line names it.
QString encodingStatus(TextEncoding encoding);

// The status line of a file with that many marked lines.
QString unreadableLinesStatus(int count);

} // namespace zor
