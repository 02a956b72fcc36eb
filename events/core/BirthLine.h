#pragma once
// One line of a birthday file split as the scan reads it: "dd.MM.yyyy" or
// "dd.MM", then the text part, which keeps the separating byte in front.

#include "events/core/EventDates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::events {

struct BirthLine {
    DayMonth dayMonth;
    std::optional<std::int32_t> year; // when byte 6 is "."
    std::string text;
};

// A line without year, byte 6 a blank: what NoImen leaves out.
bool isNameDayLine(std::string_view line);

// Nothing when the line cannot be split: fewer than 6 bytes, a year (bytes 7
// to 10) that is no whole number, or day and month bytes that are not "dd.MM".
std::optional<BirthLine> splitBirthLine(std::string_view line);

} // namespace zor::events
