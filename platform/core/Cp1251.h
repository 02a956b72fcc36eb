#pragma once
// Windows-1251 <-> UTF-8. Every one of the 256 byte values has a character,
// so decoding never fails and encoding back gives the same bytes; a character
// the code page has no byte for is reported, never replaced.

#include <optional>
#include <string>
#include <string_view>

namespace zor::cp1251 {

// Bytes in Windows-1251 to UTF-8 text.
std::string toUtf8(std::string_view bytes);

struct EncodeResult {
    std::string bytes;              // the Windows-1251 text when ok
    std::optional<char32_t> bad;    // the first character the code page cannot hold
    bool ok() const { return !bad.has_value(); }
};

// UTF-8 text to Windows-1251 bytes. Invalid UTF-8 reports U+FFFD as the bad character.
EncodeResult fromUtf8(std::string_view utf8);

// The Unicode character of one byte.
char32_t toUnicode(unsigned char byte);
// The byte of one character, or nothing when the code page has none.
std::optional<unsigned char> toByte(char32_t ch);

} // namespace zor::cp1251
