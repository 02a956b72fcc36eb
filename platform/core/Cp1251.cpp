#include "platform/core/Cp1251.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zor::cp1251 {

namespace {

// The characters of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
// 0x98 has no character in the code page and stands for U+0098, so that every
// byte survives a round trip.
constexpr std::array<char32_t, 64> High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

using Reverse = std::array<std::pair<char32_t, unsigned char>, 128>;

// Characters of the upper half sorted for lookup.
const Reverse& reverse()
{
    static const Reverse table = [] {
        Reverse r{};
        for (unsigned b = 0x80; b <= 0xFF; ++b)
            r[b - 0x80] = {toUnicode(static_cast<unsigned char>(b)), static_cast<unsigned char>(b)};
        std::sort(r.begin(), r.end());
        return r;
    }();
    return table;
}

} // namespace

char32_t toUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return High[byte - 0x80];
}

std::optional<unsigned char> toByte(char32_t ch)
{
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    const Reverse& r = reverse();
    const auto it = std::lower_bound(r.begin(), r.end(), std::pair<char32_t, unsigned char>{ch, 0});
    if (it != r.end() && it->first == ch)
        return it->second;
    return std::nullopt;
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes)
        utf8::append(out, toUnicode(static_cast<unsigned char>(b)));
    return out;
}

EncodeResult fromUtf8(std::string_view utf8)
{
    EncodeResult result;
    result.bytes.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // A broken sequence comes back as U+FFFD, which has no byte either.
        const char32_t c = utf8::next(utf8, i);
        const std::optional<unsigned char> b = toByte(c);
        if (!b) {
            result.bytes.clear();
            result.bad = c;
            return result;
        }
        result.bytes += static_cast<char>(*b);
    }
    return result;
}

} // namespace zor::cp1251
