// Any bytes as a UTF-8 candidate: the detector agrees with a model built on
// the decoder; the Windows-1251 form of a valid UTF-8 line comes back to the
// same bytes, one unit a character (a byte, or byte 0A and the bytes of a
// character the code page lacks); a cut never splits a carried character;
// the one-pass form of the whole text is the lines' forms joined at its own
// LF bytes, which it notes.

#include "FuzzSupport.h"
#include "Models.h"

#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Utf8.h"
#include "platform/core/Utf8Form.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace zor;

namespace {

void checkForm(std::string_view form)
{
    std::size_t i = 0;
    while (i < form.size()) {
        const std::size_t n = utf8form::charLength(form, i);
        ZOR_CHECK(n >= 1 && i + n <= form.size());
        if (n > 1) {
            ZOR_CHECK(form[i] == utf8form::Mark);
            ZOR_CHECK(!cp1251::toByte(utf8form::carriedChar(form, i)));
        }
        i += n;
    }
    for (std::size_t at : {std::size_t{0}, form.size() / 3, form.size() / 2, form.size(), form.size() + 5}) {
        const std::size_t cut = utf8form::cutBefore(form, at);
        ZOR_CHECK(cut <= at && cut <= form.size());
        // The cut is a character boundary and the next character crosses at.
        std::size_t k = 0;
        while (k < cut)
            k += utf8form::charLength(form, k);
        ZOR_CHECK(k == cut);
        ZOR_CHECK(cut == form.size() || cut + utf8form::charLength(form, cut) > at);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    bool mark = false;
    const bool utf8 = fuzz::modelIsUtf8(bytes, mark);
    const TextEncoding e = detectTextEncoding(bytes);
    ZOR_CHECK(isUtf8(e) == utf8);
    ZOR_CHECK((e == TextEncoding::Utf8WithBom || e == TextEncoding::Cp1251AfterBom) == mark);
    ZOR_CHECK(isValidUtf8(bytes) == utf8::valid(bytes));

    // Forms are made of lines: each piece between the text's own LF bytes.
    const std::size_t lf = bytes.find('\n');
    const std::string_view line = bytes.substr(0, lf);
    const std::string form = utf8form::fromUtf8(line);
    checkForm(form);
    if (utf8::valid(line)) {
        ZOR_CHECK(utf8form::toUtf8(form) == line);
        // One unit a character, each the character's byte or its carried form.
        std::size_t i = 0, f = 0;
        while (i < line.size()) {
            const std::size_t at = i;
            const char32_t c = utf8::next(line, i);
            ZOR_CHECK(f < form.size());
            const std::size_t n = utf8form::charLength(form, f);
            if (const auto b = cp1251::toByte(c)) {
                ZOR_CHECK(n == 1 && static_cast<unsigned char>(form[f]) == *b);
            } else {
                ZOR_CHECK(n == 1 + (i - at) && form.substr(f + 1, n - 1) == line.substr(at, i - at));
            }
            f += n;
        }
        ZOR_CHECK(f == form.size());
        // Text with nothing carried is its Windows-1251 bytes.
        const cp1251::EncodeResult enc = cp1251::fromUtf8(line);
        if (enc.ok())
            ZOR_CHECK(enc.bytes == form);
    }

    // The whole text in one pass: valid exactly when it is UTF-8, and then
    // its own LF bytes noted where the lines' forms meet.
    std::string whole;
    std::vector<std::size_t> feeds;
    bool high = false;
    const bool valid = utf8form::fromValidUtf8(bytes, whole, feeds, high);
    ZOR_CHECK(valid == utf8::valid(bytes));
    if (valid) {
        ZOR_CHECK(high == std::any_of(bytes.begin(), bytes.end(),
                                      [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }));
        std::string joined;
        std::size_t start = 0, k = 0;
        for (;;) {
            const std::size_t end = bytes.find('\n', start);
            joined += utf8form::fromUtf8(bytes.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos)
                break;
            ZOR_CHECK(k < feeds.size() && feeds[k] == joined.size());
            ++k;
            joined += '\n';
            start = end + 1;
        }
        ZOR_CHECK(k == feeds.size());
        ZOR_CHECK(joined == whole);
    }

    return 0;
}
