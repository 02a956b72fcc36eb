#pragma once
// The Windows-1251 phrases of the event lines: the distance in front of an
// event and the anniversary count behind it.

#include <cstdint>
#include <string>

namespace zor::events {

// The word for days after "Через " N, blanks on both sides: " день ",
// " дня " or " дней ", by the program's plural rule (platform/core/Plural.h).
const std::string& dayWord(std::int64_t days);

// Appends the phrase for an event days ahead (0 or more): "Сегодня ",
// "Завтра ", or "Через " N and the day word.
void appendDistance(std::string& out, std::int64_t days);

// Appends " (" N "-я годовщина)".
void appendAnniversary(std::string& out, std::int64_t years);

} // namespace zor::events
