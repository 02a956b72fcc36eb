#pragma once
// Which encoding a user's text file is in. Files come from Windows-era tools
// (Windows-1251) and from Linux editors (UTF-8, sometimes with a byte-order
// mark). Russian text in Windows-1251 is practically never valid UTF-8: its
// letters are bytes C0-FF, and a lead byte followed by another letter does
// not form a sequence. So a file is taken as UTF-8 when it has the mark, or
// when it is valid UTF-8 and holds a byte above 7F; anything else is
// Windows-1251. Pure ASCII is the same in both and counts as Windows-1251.

#include <cstddef>
#include <string_view>

namespace zor {

enum class TextEncoding {
    Cp1251,          // no mark, not UTF-8 (or pure ASCII)
    Utf8,            // valid UTF-8 with at least one byte above 7F, no mark
    Utf8WithBom,     // the mark, then valid UTF-8
    Cp1251AfterBom,  // the mark, then bytes that are not valid UTF-8
};

inline constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

TextEncoding detectTextEncoding(std::string_view bytes);

inline bool isUtf8(TextEncoding e)
{
    return e == TextEncoding::Utf8 || e == TextEncoding::Utf8WithBom;
}

// Where the text begins: after the mark, when the file has one.
inline std::size_t textStart(TextEncoding e)
{
    return e == TextEncoding::Utf8WithBom || e == TextEncoding::Cp1251AfterBom ? utf8Bom.size() : 0;
}

// Whether the bytes are UTF-8 throughout, by the strict rule: no overlong
// forms, no surrogates, nothing above U+10FFFF, no sequence cut short.
// Runs of ASCII are skipped eight bytes at a time, so large files cost little.
bool isValidUtf8(std::string_view bytes);

} // namespace zor
