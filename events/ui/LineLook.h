#pragma once
// How the event list window shows a line that the scans cannot read: a
// colour, an icon and the reason in its tooltip and accessible description.

#include "events/core/LineProblems.h"
#include "platform/core/TextEncoding.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zor {

// The reason as the tooltip gives it; a line not laid out as the file's
// lines are is told how they are laid out, in the terms of the file's kind.
QString lineProblemText(events::LineProblem problem, events::SortMode mode);

// How the lines of a file of the kind are laid out.
QString lineLayoutText(events::SortMode mode);

// What marks a line: a problem of the scans, or, in a file with the UTF-8
// mark whose bytes are not UTF-8, a line that does not read as UTF-8 (it is
// shown as Windows-1251). Neither: an ordinary line.
struct LineMark {
    std::optional<events::LineProblem> problem;
    bool notUtf8 = false;
    bool marked() const { return problem || notUtf8; }
};

// The reason a marked line gives in its tooltip and accessible description;
// empty for an ordinary line.
QString lineMarkReason(const LineMark& mark, events::SortMode mode);

// The look of a marked line in the item role (foreground, background,
// decoration); nothing for an ordinary line or another role.
QVariant lineMarkLook(const LineMark& mark, int role);

// The encoding as the status line names it.
QString encodingStatus(TextEncoding encoding);

// The status line of a file with that many marked lines.
QString unreadableLinesStatus(int count);

} // namespace zor
