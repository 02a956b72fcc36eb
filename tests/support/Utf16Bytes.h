#pragma once
// UTF-16LE bytes made from UTF-8 for the tests, apart from the program's own
// conversion, so that a fault there is not repeated in what a test expects.

#include <string>

namespace zor::test {

// The text as UTF-16LE with its byte-order mark, as a registry editor's export
// is written; a three-byte surrogate form (ED A0 80) gives its code unit alone.
inline std::string utf16File(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(len);
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

} // namespace zor::test
