#pragma once
// One line of a date-event file split by its byte positions: a FixedDate
// (first byte a blank) with or without a year, or a FloatingDate.

#include "events/core/EventDates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::events {

struct DateLine {
    enum class Kind { Fixed, Floating };
    Kind kind = Kind::Fixed;
    DayMonth dayMonth;                // the date, or a floating date's start day
    std::optional<std::int32_t> year; // a FixedDate's year, when it has one
    unsigned weekday = 0;             // a FloatingDate's weekday, 1 to 7
    std::string description;          // a FixedDate's keeps its leading blank
};

// Nothing when the line cannot be split: a FixedDate of fewer than 8 bytes,
// a year that is no whole number, day and month bytes that are not "dd.MM",
// a FloatingDate shorter than 7 bytes or with an unknown weekday abbreviation.
std::optional<DateLine> splitDateLine(std::string_view line);

// The weekday of a Windows-1251 abbreviation "Пн" to "Вс", 1 to 7; 0 for any other.
unsigned weekdayOfAbbreviation(std::string_view twoBytes);

} // namespace zor::events
