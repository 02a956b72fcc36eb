#pragma once
// The re-read's word on the lines its scans could not read: one line per
// file, naming the file as the event-file list shows it and the menu entry
// that opens that list.

#include "events/core/SkippedLines.h"

#include <QStringList>
#include <vector>

namespace zor::events::ui {

// Forgets the counts noted by earlier scans; called before a re-read scans.
void forgetSkippedLines();

// «В файле «Dates.txt» не прочитано строк: 2 — откройте его в «Разное → Даты»»
// for each file, in scan order; empty when nothing was skipped.
QStringList skippedLinesNotice(const std::vector<SkippedLines>& skipped);

// The notice of the counts noted since the last forget or take.
QStringList takeSkippedLinesNotice();

} // namespace zor::events::ui
