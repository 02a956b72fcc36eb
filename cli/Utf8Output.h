#pragma once
// Appends a line in the carried form (platform/core/Utf8Form.h) to output as
// UTF-8: the panes' lines are nearly all plain Windows-1251, which goes
// byte by byte through a table; a line that carries other characters through
// the general conversion.

#include <string>
#include <string_view>

namespace zor::list {

void appendUtf8(std::string& out, std::string_view form);

} // namespace zor::list
