#pragma once
// The text forms of colours in the settings file: an identifier of the table
// below, or a whole number in one of the forms of platform/core/TextForms.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::settings {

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
