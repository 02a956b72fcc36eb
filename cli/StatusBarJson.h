#pragma once
// The one-line object that a status bar's custom module reads: "text" the
// count of today's events (empty when none), "tooltip" the lines, "class"
// "today", "soon" or "none", and "percentage" how near the nearest event is
// (100 today, falling to 0 past the look-ahead).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor::list {

struct ListedLine {
    std::string text; // UTF-8
    std::int32_t daysLeft = 0;
};

std::string jsonString(std::string_view utf8);

std::string statusBarJson(const std::vector<ListedLine>& lines, std::int32_t lookAheadDays);

} // namespace zor::list
