#pragma once
// The last step both scans share: an event on a date, selected when it falls
// between today and today plus the look-ahead, handed to AddStruct as its
// finished line.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zor::events {

// The line is the distance phrase, the body and, for an entry stored with a
// year, the anniversary count: the year the event falls in less the stored
// year. A negative look-ahead selects nothing.
void offerEvent(std::chrono::year_month_day today, std::int32_t lookAheadDays, std::chrono::sys_days date,
                std::string_view body, std::optional<std::int32_t> storedYear);

} // namespace zor::events
