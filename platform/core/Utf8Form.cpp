#include "platform/core/Utf8Form.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zor::utf8form {

namespace {

// The bytes of the two-byte characters U+0080..U+07FF that Windows-1251 has
// (0 where it has none: no two-byte character maps to byte 00).
const std::array<unsigned char, 0x800>& twoByteTable()
{
    static const std::array<unsigned char, 0x800> table = [] {
        std::array<unsigned char, 0x800> t{};
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const char32_t c = cp1251::toUnicode(static_cast<unsigned char>(b));
            if (c < 0x800)
                t[c] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

// The length of a valid UTF-8 sequence at i of s, or 0.
std::size_t sequenceAt(std::string_view s, std::size_t i)
{
    std::size_t j = i;
    if (utf8::next(s, j) == utf8::Invalid && !(j - i == 3 && s.substr(i, 3) == "\xEF\xBF\xBD"))
        return 0;
    return j - i;
}

// Whether the mark at i carries a character: a valid sequence of two or more
// bytes that Windows-1251 has no byte for.
std::size_t carriedLength(std::string_view form, std::size_t i)
{
    if (form[i] != Mark || i + 1 >= form.size() || static_cast<unsigned char>(form[i + 1]) < 0xC2)
        return 0;
    std::size_t j = i + 1;
    const char32_t c = utf8::next(form, j);
    const std::size_t n = sequenceAt(form, i + 1);
    if (n < 2 || cp1251::toByte(c))
        return 0;
    return 1 + n;
}

void appendFromUtf8(std::string& out, std::string_view s)
{
    const auto& two = twoByteTable();
    std::size_t i = 0;
    while (i < s.size()) {
        // ASCII in runs.
        std::size_t k = i;
        while (k < s.size() && static_cast<unsigned char>(s[k]) < 0x80)
            ++k;
        out.append(s.data() + i, k - i);
        i = k;
        if (i == s.size())
            break;
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            const unsigned c = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            if (const unsigned char b = two[c]) {
                out.push_back(static_cast<char>(b));
            } else {
                out.push_back(Mark);
                out.append(s.data() + i, 2);
            }
            i += 2;
            continue;
        }
        const std::size_t n = sequenceAt(s, i);
        if (n == 0) {
            out.push_back(static_cast<char>(b0)); // not UTF-8: the byte as it stands
            ++i;
            continue;
        }
        std::size_t j = i;
        const char32_t c = utf8::next(s, j);
        if (const std::optional<unsigned char> b = cp1251::toByte(c)) {
            out.push_back(static_cast<char>(*b));
        } else {
            out.push_back(Mark);
            out.append(s.data() + i, n);
        }
        i += n;
    }
}

} // namespace

bool fromValidUtf8(std::string_view s, std::string& form, std::vector<std::size_t>& lineFeeds, bool& highByte)
{
    const auto& two = twoByteTable();
    lineFeeds.clear();
    highByte = false;
    // Written through a pointer. Every character but a carried one takes no
    // more bytes than its own, so the form has room for the rest of the text
    // as long as each carried character makes room for its extra byte.
    const std::size_t size = s.size();
    form.resize(size);
    char* out = form.data();
    std::size_t o = 0;
    std::size_t i = 0;
    const auto room = [&] {
        if (o + 1 + (size - i) > form.size()) {
            form.resize(o + 1 + (size - i) + form.size() / 8);
            out = form.data();
        }
    };
    const auto* in = reinterpret_cast<const unsigned char*>(s.data());
    while (i < size) {
        unsigned char b0 = in[i];
        if (b0 < 0x80) {
            // ASCII as it stands: eight bytes at a time while they hold no
            // byte above 7F and no LF, then byte by byte, the LF bytes noted.
            constexpr std::uint64_t ones = 0x0101010101010101ULL;
            constexpr std::uint64_t highBits = 0x8080808080808080ULL;
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, in + i, sizeof word);
                const std::uint64_t lf = word ^ (ones * '\n');
                if ((word & highBits) || ((lf - ones) & ~lf & highBits))
                    break;
                std::memcpy(out + o, &word, sizeof word);
                o += 8;
                i += 8;
            }
            if (i == size)
                break;
            b0 = in[i];
            if (b0 >= 0x80)
                continue;
            do {
                if (b0 == '\n')
                    lineFeeds.push_back(o);
                out[o++] = static_cast<char>(b0);
                ++i;
            } while (i < size && (b0 = in[i]) < 0x80);
            continue;
        }
        highByte = true;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            if (i + 1 >= size || (in[i + 1] & 0xC0) != 0x80)
                return false;
            const unsigned c = ((b0 & 0x1Fu) << 6) | (in[i + 1] & 0x3Fu);
            if (const unsigned char b = two[c]) {
                out[o++] = static_cast<char>(b);
            } else {
                room();
                out[o++] = Mark;
                out[o++] = static_cast<char>(in[i]);
                out[o++] = static_cast<char>(in[i + 1]);
            }
            i += 2;
            continue;
        }
        const std::size_t n = sequenceAt(s, i);
        if (n < 3)
            return false; // two-byte sequences are taken above: anything else here is no UTF-8
        std::size_t j = i;
        const char32_t c = utf8::next(s, j);
        if (const std::optional<unsigned char> b = cp1251::toByte(c)) {
            out[o++] = static_cast<char>(*b);
        } else {
            room();
            out[o++] = Mark;
            std::memcpy(out + o, s.data() + i, n);
            o += n;
        }
        i += n;
    }
    form.resize(o);
    return true;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendFromUtf8(out, utf8);
    return out;
}

std::string toUtf8(std::string_view form)
{
    std::string out;
    out.reserve(form.size() * 2);
    std::size_t i = 0;
    while (i < form.size()) {
        if (const std::size_t n = carriedLength(form, i)) {
            out.append(form.data() + i + 1, n - 1);
            i += n;
            continue;
        }
        utf8::append(out, cp1251::toUnicode(static_cast<unsigned char>(form[i])));
        ++i;
    }
    return out;
}

std::size_t charLength(std::string_view form, std::size_t i)
{
    const std::size_t n = carriedLength(form, i);
    return n ? n : 1;
}

std::size_t cutBefore(std::string_view form, std::size_t at)
{
    if (at >= form.size())
        return form.size();
    std::size_t i = 0;
    while (i < at) {
        const std::size_t n = charLength(form, i);
        if (i + n > at)
            break;
        i += n;
    }
    return i;
}

char32_t carriedChar(std::string_view form, std::size_t i)
{
    std::size_t k = i + 1;
    return utf8::next(form, k);
}

std::size_t firstCarried(std::string_view form)
{
    for (std::size_t i = form.find(Mark); i != std::string_view::npos; i = form.find(Mark, i + 1))
        if (carriedLength(form, i))
            return i;
    return std::string_view::npos;
}

bool carriesForeign(std::string_view form)
{
    return firstCarried(form) != std::string_view::npos;
}

} // namespace zor::utf8form
