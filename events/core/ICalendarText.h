#pragma once
// The text layout of an iCalendar file: content lines of at most 75 octets,
// longer ones folded onto lines begun by a blank, each ended by CR LF, and the
// escapes of a TEXT value.

#include <string>
#include <string_view>

namespace zor::events {

inline constexpr std::size_t MaxContentLineOctets = 75;

// A TEXT value: backslash, semicolon and comma escaped, a line feed as "\n".
std::string escapeCalendarText(std::string_view utf8);

// Appends one content line (UTF-8, without its line end): folded before 75
// octets, never inside a character, every piece ended by CR LF.
void appendContentLine(std::string& out, std::string_view line);

} // namespace zor::events
