#pragma once
// The birthday-file lines that dates taken from contacts become, and whether
// a file already holds one.

#include "events/core/VCard.h"

#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

// "dd.MM.yyyy name" when the year is known, else "dd.MM name"; an
// anniversary names itself after the name. UTF-8.
std::string birthLineFor(const ContactDate& date);

// Whether lines (a birthday file's) hold an entry of the same date text and
// the same text as line, blanks at either end of the text aside. Lines and
// line in the same form (Windows-1251 bytes, or a UTF-8 file's form).
bool holdsBirthLine(const std::vector<std::string>& lines, std::string_view line);

} // namespace zor::events
