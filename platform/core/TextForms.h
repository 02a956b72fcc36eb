#pragma once
// The text forms of whole numbers, flags and colours in the settings store.

#include <array>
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

struct ColorIdent {
    std::string_view name;
    std::int32_t value;
};

inline constexpr std::int32_t clBlack = 0x00000000;
inline constexpr std::int32_t clRed = 0x000000FF;
inline constexpr std::int32_t clWhite = 0x00FFFFFF;
inline constexpr std::int32_t clNone = 0x1FFFFFFF;
inline constexpr std::int32_t clDefault = 0x20000000;
inline constexpr std::int32_t clBtnHighlight = static_cast<std::int32_t>(0x80000014u);
inline constexpr std::uint32_t SystemColorBase = 0x80000000u;

extern const std::array<ColorIdent, 52> ColorIdentTable;

// The first identifier of the table holding the value, else "$" and 8 upper-case hex digits.
std::string writeColor(std::int32_t value);
// An identifier of the table (letter case ignored), else a whole number; nothing otherwise.
std::optional<std::int32_t> readColor(std::string_view text);

} // namespace zor::settings
