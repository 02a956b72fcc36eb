#pragma once
// Why the scans cannot read a line of an event file, so that the event list
// window can point it out: such a line never shows up in the panes.

#include "events/core/EventSort.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

enum class LineProblem {
    TooShort,          // too short to hold its date
    NoDate,            // the day and month bytes are no date
    YearNotNumber,     // the year bytes are no whole number
    UnknownWeekday,    // a floating date whose abbreviation is none of "Пн" to "Вс"
    NoEasterDays,      // begun by "П" or "З" (no weekday), without a sign, 1 to 3 digits and a blank
    NoLeapDay,         // 29 February with a year that has none: listed in the next leap year, yet no date
    EndOfContent,      // holds byte 1A, where the scans stop: the rest of it and every later line go unread
    LineEnd,           // holds byte 0A, where the scans end a line: they read it as two
    TooLong,           // longer than the scans' 399 bytes: they cut it and read the rest as another line
    AfterEndOfContent, // below a line with byte 1A: the scans never get this far
};

// Nothing when the scan of the mode reads the line; an empty line, which
// the window keeps last, is no problem.
std::optional<LineProblem> lineProblem(std::string_view line, SortMode mode);

// The problem of each line of a file written in this order: every line after
// the first that holds byte 1A is one the scans never reach.
std::vector<std::optional<LineProblem>> lineProblems(const std::vector<std::string>& lines, SortMode mode);

} // namespace zor::events
