#pragma once
// UTF-16LE <-> UTF-8 for the settings file. A lone surrogate, which UTF-8
// cannot hold, is kept in the three-byte form its code unit would have
// (ED A0 80 to ED BF BF), so that text read from UTF-16 and written back
// unchanged gives the same code units.

#include <optional>
#include <string>
#include <string_view>

namespace zor::utf16 {

// UTF-16LE bytes as UTF-8, lone surrogates in their three-byte form; nothing
// for an odd number of bytes.
std::optional<std::string> toUtf8(std::string_view bytes);

// The text as UTF-16LE bytes, without a closing zero. A three-byte surrogate
// form gives its code unit back; any other byte that is not UTF-8 is read as
// Windows-1251.
std::string fromUtf8(std::string_view text);

// Whether the text holds a lone surrogate in its three-byte form.
bool hasLoneSurrogate(std::string_view text);

// The text with U+FFFD for each lone surrogate: what the program shows of it.
std::string readable(std::string_view text);

} // namespace zor::utf16
