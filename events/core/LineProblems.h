#pragma once
// Why the scans cannot read a line of an event file, so that the event list
// window can point it out: such a line never shows up in the panes.

#include "events/core/EventSort.h"

#include <optional>
#include <string_view>

namespace zor::events {

enum class LineProblem {
    TooShort,       // too short to hold its date
    NoDate,         // the day and month bytes are no date
    YearNotNumber,  // the year bytes are no whole number
    UnknownWeekday, // a floating date whose abbreviation is none of "Пн" to "Вс"
    NoLeapDay,      // 29 February with a year that has none: listed in the next leap year, yet no date
};

// Nothing when the scan of the mode reads the line; an empty line, which
// the window keeps last, is no problem.
std::optional<LineProblem> lineProblem(std::string_view line, SortMode mode);

} // namespace zor::events
