#include "platform/core/TextForms.h"

#include "platform/core/Utf8.h"

#include <limits>

namespace zor::settings {

namespace {

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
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

} // namespace zor::settings
