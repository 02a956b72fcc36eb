#pragma once
// The last step both scans share: an event on a date, selected when it falls
// between today and today plus the look-ahead, made its finished line. A scan
// hands its selection to AddStruct once the file has been read to its end,
// so that a file found too large on the way adds nothing (FileScan.h).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

// The line is the distance phrase, the body and, for an entry stored with a
// year, the anniversary count: the year the event falls in less the stored
// year. A negative look-ahead selects nothing.
struct OfferedEvent {
    std::string text;
    std::int32_t daysLeft = 0;
};
void offerEvent(std::chrono::year_month_day today, std::int32_t lookAheadDays, std::chrono::sys_days date,
                std::string_view body, std::optional<std::int32_t> storedYear, std::vector<OfferedEvent>& selected);

} // namespace zor::events
