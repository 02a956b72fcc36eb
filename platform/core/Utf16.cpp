#include "platform/core/Utf16.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"

namespace zor::utf16 {

namespace {

// The code unit of a three-byte surrogate form at s[i], or 0.
char32_t surrogateAt(std::string_view s, std::size_t i)
{
    if (i + 3 > s.size())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80)
        return 0;
    return 0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
}

} // namespace

std::optional<std::string> toUtf8(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    const std::size_t count = bytes.size() / 2;
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            utf8::append(out, u); // a lone surrogate too, in its three-byte form
        }
    }
    return out;
}

std::string fromUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (const char32_t s = surrogateAt(text, i)) {
            unit(s);
            i += 3;
            continue;
        }
        const std::size_t at = i;
        char32_t c = utf8::next(text, i);
        if (c == utf8::Invalid && text.substr(at, 3) != "\xEF\xBF\xBD")
            c = cp1251::toUnicode(static_cast<unsigned char>(text[at]));
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

bool hasLoneSurrogate(std::string_view text)
{
    for (std::size_t i = text.find('\xED'); i != std::string_view::npos; i = text.find('\xED', i + 1))
        if (surrogateAt(text, i))
            return true;
    return false;
}

std::string readable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (surrogateAt(text, i)) {
            utf8::append(out, utf8::Invalid);
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace zor::utf16
