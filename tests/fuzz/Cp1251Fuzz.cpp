// The Windows-1251 codec: any bytes decode to valid UTF-8 of one character a
// byte and encode back to the same bytes; any text encodes byte for byte as
// the one-character table says, reports the first character it cannot hold
// (U+FFFD for bytes that are no UTF-8), and what it encodes decodes back.

#include "FuzzSupport.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"

#include <cstddef>
#include <cstdint>

using namespace zor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Bytes to text and back.
    const std::string text = cp1251::toUtf8(bytes);
    std::size_t i = 0, chars = 0;
    while (i < text.size()) {
        const char32_t c = utf8::next(text, i);
        ZOR_CHECK(chars < bytes.size());
        ZOR_CHECK(c == cp1251::toUnicode(static_cast<unsigned char>(bytes[chars])));
        ++chars;
    }
    ZOR_CHECK(chars == bytes.size());
    const cp1251::EncodeResult back = cp1251::fromUtf8(text);
    ZOR_CHECK(back.ok());
    ZOR_CHECK(back.bytes == bytes);

    // The same bytes taken as UTF-8 text.
    const cp1251::EncodeResult enc = cp1251::fromUtf8(bytes);
    std::string want;
    std::optional<char32_t> bad;
    i = 0;
    while (i < bytes.size() && !bad) {
        const char32_t c = utf8::next(bytes, i);
        // U+FFFD written out is a character the code page has no byte for,
        // as much as a malformed sequence is.
        const auto b = cp1251::toByte(c);
        if (c == utf8::Invalid || !b) {
            bad = c;
            break;
        }
        want += static_cast<char>(*b);
    }
    ZOR_CHECK(enc.bad == bad);
    if (enc.ok()) {
        ZOR_CHECK(enc.bytes == want);
        ZOR_CHECK(cp1251::toUtf8(enc.bytes) == bytes);
    }
    return 0;
}

// Every byte has its character and that character its byte.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (int b = 0; b < 256; ++b) {
        const char32_t c = cp1251::toUnicode(static_cast<unsigned char>(b));
        ZOR_CHECK(c != utf8::Invalid);
        ZOR_CHECK(cp1251::toByte(c) == static_cast<unsigned char>(b));
    }
    return 0;
}
