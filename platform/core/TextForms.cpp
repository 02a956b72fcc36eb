#include "platform/core/TextForms.h"

#include "platform/core/Utf8.h"

#include <cstdio>
#include <limits>

namespace zor::settings {

namespace {

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// 1 to 8 hex digits and nothing after them, as a 32-bit pattern.
std::optional<std::uint32_t> parseHexPattern(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
    }
    return pattern;
}

} // namespace

std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);

    // "$", "x" or "0x" (either case) starts a hex pattern, taken bit for bit;
    // the sign negates it modulo 2^32.
    std::size_t hexPrefix = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        hexPrefix = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        hexPrefix = 2;
    if (hexPrefix > 0) {
        const auto pattern = parseHexPattern(rest.substr(hexPrefix));
        if (!pattern)
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
    }

    if (rest.empty())
        return std::nullopt;
    // Decimal: accumulate in 64 bits and stop as soon as the 32-bit range is left.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (char c : rest) {
        if (!isDecimal(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t readWholeNumber(std::string_view text, std::int32_t fallback)
{
    return parseWholeNumber(text).value_or(fallback);
}

bool readFlag(std::string_view text, bool fallback)
{
    if (const auto n = parseWholeNumber(text))
        return *n != 0;
    return fallback;
}

std::string writeWholeNumber(std::int32_t value)
{
    return std::to_string(value);
}

std::string writeFlag(bool value)
{
    return value ? "1" : "0";
}

namespace {

constexpr std::int32_t sys(std::uint32_t index)
{
    return static_cast<std::int32_t>(SystemColorBase + index);
}

} // namespace

const std::array<ColorIdent, 52> ColorIdentTable = {{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", sys(0x0A)},
    {"clActiveCaption", sys(0x02)},
    {"clAppWorkSpace", sys(0x0C)},
    {"clBackground", sys(0x01)},
    {"clBtnFace", sys(0x0F)},
    {"clBtnHighlight", sys(0x14)},
    {"clBtnShadow", sys(0x10)},
    {"clBtnText", sys(0x12)},
    {"clCaptionText", sys(0x09)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", sys(0x1B)},
    {"clGradientInactiveCaption", sys(0x1C)},
    {"clGrayText", sys(0x11)},
    {"clHighlight", sys(0x0D)},
    {"clHighlightText", sys(0x0E)},
    {"clHotLight", sys(0x1A)},
    {"clInactiveBorder", sys(0x0B)},
    {"clInactiveCaption", sys(0x03)},
    {"clInactiveCaptionText", sys(0x13)},
    {"clInfoBk", sys(0x18)},
    {"clInfoText", sys(0x17)},
    {"clMenu", sys(0x04)},
    {"clMenuBar", sys(0x1E)},
    {"clMenuHighlight", sys(0x1D)},
    {"clMenuText", sys(0x07)},
    {"clNone", clNone},
    {"clScrollBar", sys(0x00)},
    {"cl3DDkShadow", sys(0x15)},
    {"cl3DLight", sys(0x16)},
    {"clWindow", sys(0x05)},
    {"clWindowFrame", sys(0x06)},
    {"clWindowText", sys(0x08)},
}};

std::string writeColor(std::int32_t value)
{
    for (const ColorIdent& row : ColorIdentTable)
        if (row.value == value)
            return std::string(row.name);
    char buf[10];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return buf;
}

std::optional<std::int32_t> readColor(std::string_view text)
{
    for (const ColorIdent& row : ColorIdentTable)
        if (sameIgnoringCase(row.name, text))
            return row.value;
    return parseWholeNumber(text);
}

} // namespace zor::settings
