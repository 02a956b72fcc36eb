// The settings' text forms of whole numbers, flags and colours: any text
// reads as a plain model of the number rules says, a number written reads
// back as itself, and a colour reads as the table's identifier (letter case
// ignored) or else as a number, and writes back to a text that reads the same.

#include "FuzzSupport.h"
#include "Models.h"

#include "platform/core/TextForms.h"
#include "settings/file/ColorForms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace zor;
using namespace zor::settings;

namespace {

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (low(a[i]) != low(b[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto n = parseWholeNumber(text);
    ZOR_CHECK(n == fuzz::modelWholeNumber(text));
    ZOR_CHECK(readWholeNumber(text, 12345) == n.value_or(12345));
    ZOR_CHECK(readFlag(text, true) == (n ? *n != 0 : true));
    ZOR_CHECK(readFlag(text, false) == (n ? *n != 0 : false));
    if (n)
        ZOR_CHECK(parseWholeNumber(writeWholeNumber(*n)) == n);

    std::optional<std::int32_t> color;
    for (const ColorIdent& row : ColorIdentTable)
        if (!color && sameIgnoringAsciiCase(row.name, text))
            color = row.value;
    if (!color)
        color = n;
    ZOR_CHECK(readColor(text) == color);

    // Any 32-bit value out of the first bytes: written as a colour and as a
    // number, it reads back as itself.
    std::int32_t v = 0;
    std::memcpy(&v, data, std::min(size, sizeof v));
    ZOR_CHECK(readColor(writeColor(v)) == v);
    ZOR_CHECK(parseWholeNumber(writeWholeNumber(v)) == v);
    ZOR_CHECK(readFlag(writeFlag(v != 0), v == 0) == (v != 0));
    const std::string w = writeColor(v);
    ZOR_CHECK((w.size() == 9 && w[0] == '$') || w.rfind("cl", 0) == 0);
    return 0;
}
