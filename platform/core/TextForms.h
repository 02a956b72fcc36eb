#pragma once
// The text forms of whole numbers and flags in the settings store, which
// the event files' years share (the colours' forms: settings/file/ColorForms.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::settings {

// Optional leading blanks, an optional sign, then decimal digits, or "$", "x"
// or "0x" (either case) followed by up to 8 hexadecimal digits taken as a
// 32-bit pattern. Nothing for any other text, empty text included, and for a
// decimal number outside the 32-bit range.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// The number, or the default when the text is not one.
std::int32_t readWholeNumber(std::string_view text, std::int32_t fallback);
// Any number other than 0 is true; text that is not a number gives the default.
bool readFlag(std::string_view text, bool fallback);

std::string writeWholeNumber(std::int32_t value); // decimal, "-" when negative
std::string writeFlag(bool value);                 // "1" or "0"

} // namespace zor::settings
