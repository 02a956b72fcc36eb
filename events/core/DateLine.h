#pragma once
// One line of a date-event file split by its byte positions: a FixedDate
// (first byte a blank) with or without a year, a FloatingDate, or a line
// that counts days from Easter (events/core/Easter.h). A line
// that begins with a digit is a fixed date written as a birthday file has
// it, without the two blanks: no line of the layouts begins with a digit.

#include "events/core/Easter.h"
#include "events/core/EventDates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::events {

struct DateLine {
    enum class Kind { Fixed, Floating, Easter };
    Kind kind = Kind::Fixed;
    DayMonth dayMonth;                // the date, or a floating date's start day
    std::optional<std::int32_t> year; // a FixedDate's year, when it has one
    unsigned weekday = 0;             // a FloatingDate's weekday, 1 to 7
    Church church = Church::Orthodox; // an Easter line's Easter
    int easterDays = 0;               // and its days from it
    std::string description;          // a FixedDate's keeps its leading blank
};

// Nothing when the line cannot be split: a FixedDate of fewer than 8 bytes,
// a year that is no whole number, day and month bytes that are not "dd.MM",
// a FloatingDate shorter than 7 bytes or with an unknown weekday abbreviation,
// a line begun by "П" or "З" and no weekday that is no Easter line,
// a line begun by a digit that is not "dd.MM" or "dd.MM.yyyy" followed by a
// blank or the end. The description of such a line keeps its leading blank,
// as a FixedDate's does.
std::optional<DateLine> splitDateLine(std::string_view line);

// Whether the line begins with a digit, and so can only be a fixed date
// written without its two leading blanks.
inline bool beginsWithDigit(std::string_view line)
{
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

// The weekday of a Windows-1251 abbreviation "Пн" to "Вс", 1 to 7; 0 for any other.
unsigned weekdayOfAbbreviation(std::string_view twoBytes);

} // namespace zor::events
