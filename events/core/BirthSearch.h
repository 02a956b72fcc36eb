#pragma once
// The birthday search: which dates of a birthday file's lines hold a name.

#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

// The date text the search shows for one line: bytes 1-10 (the date with its
// year) when byte 6 is ".", otherwise bytes 1-6 (day, month and the byte after
// them). A line shorter than 6 bytes is shown as it stands.
std::string searchDateText(std::string_view line);

// The date texts of the lines, in order, that contain the text anywhere
// (bytes compared exactly, letter case and date bytes included; a character
// carried from a UTF-8 file matches only whole). An empty text finds nothing.
std::vector<std::string> searchBirthLines(const std::vector<std::string>& lines, std::string_view text);

} // namespace zor::events
