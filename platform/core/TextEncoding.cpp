#include "platform/core/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace zor {

namespace {

// Index of the first byte at or after i that is above 7F, or size when none.
std::size_t skipAscii(std::string_view s, std::size_t i)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    while (i + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & highBits)
            break;
        i += 8;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Checks the sequence led by the byte at i (above 7F) and returns its length, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const std::size_t left = s.size() - i;
    const unsigned char b0 = at(0);
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return left >= 2 && isContinuation(at(1)) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !isContinuation(at(1)) || !isContinuation(at(2)))
            return 0;
        if (b0 == 0xE0 && at(1) < 0xA0)
            return 0; // overlong
        if (b0 == 0xED && at(1) >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !isContinuation(at(1)) || !isContinuation(at(2)) || !isContinuation(at(3)))
            return 0;
        if (b0 == 0xF0 && at(1) < 0x90)
            return 0; // overlong
        if (b0 == 0xF4 && at(1) >= 0x90)
            return 0; // above U+10FFFF
        return 4;
    }
    return 0; // a continuation byte alone, C0, C1, F5-FF
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = skipAscii(bytes, 0);
    while (i < bytes.size()) {
        const std::size_t n = sequenceLength(bytes, i);
        if (n == 0)
            return false;
        i = skipAscii(bytes, i + n);
    }
    return true;
}

TextEncoding detectTextEncoding(std::string_view bytes)
{
    if (bytes.starts_with(utf8Bom))
        return isValidUtf8(bytes.substr(utf8Bom.size())) ? TextEncoding::Utf8WithBom
                                                          : TextEncoding::Cp1251AfterBom;
    if (skipAscii(bytes, 0) == bytes.size())
        return TextEncoding::Cp1251;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

} // namespace zor
