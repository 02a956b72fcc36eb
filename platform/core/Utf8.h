#pragma once
// Small character helpers shared by the codecs and parsers.

#include <cstddef>
#include <string>
#include <string_view>

namespace zor::utf8 {

inline constexpr char32_t Invalid = 0xFFFD;

// Appends the UTF-8 bytes of one character.
void append(std::string& out, char32_t c);

// Decodes the character at i and moves past it. A malformed, overlong or
// truncated sequence, a surrogate or a value above U+10FFFF gives Invalid and
// moves one byte on.
char32_t next(std::string_view s, std::size_t& i);

// Whether the bytes are UTF-8 throughout (a U+FFFD written out counts as a character).
bool valid(std::string_view s);

} // namespace zor::utf8

namespace zor {

// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace zor
