#pragma once
// The Windows-1251 form of UTF-8 text, in which the cores handle the lines of
// UTF-8 files. Every character that Windows-1251 has becomes its byte, so
// byte positions, the sort and the parsers work as for a Windows-1251 file of
// the same text. A character that Windows-1251 lacks (an emoji) becomes the
// byte 0A followed by its own UTF-8 bytes (the sort puts it after every
// byte, events/core/EventSort.cpp). No line read from a file can hold
// byte 0A (every reader ends its lines there), so no line of a Windows-1251
// file can be mistaken for one that carries such a character.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zor::utf8form {

inline constexpr char Mark = '\x0A';

// Forms are made of lines: in text that holds byte 0A of its own, that byte
// and what follows could read as a carried character, so whole files are
// split at their own line ends first (fromValidUtf8 notes where they are).

// The form of UTF-8 text. A byte that is no part of a valid sequence becomes
// the Windows-1251 byte of the same value, so any bytes give some form.
std::string fromUtf8(std::string_view utf8);

// For a whole file read in one pass: the form of text that is valid UTF-8
// throughout (by the rule of isValidUtf8 in TextEncoding.h) into form, and
// the offsets in form of the text's own LF bytes (not those that carry a
// character) into lineFeeds; false, with both unspecified, at the first byte
// that is no UTF-8. highByte tells whether the text holds a byte above 7F.
bool fromValidUtf8(std::string_view text, std::string& form, std::vector<std::size_t>& lineFeeds, bool& highByte);

// The UTF-8 text of a form: the inverse of fromUtf8 for a valid UTF-8 line. A mark
// that carries no character Windows-1251 lacks stays byte 0A.
std::string toUtf8(std::string_view form);

// How many bytes the character at i takes in the form: the carried
// character's mark and bytes, or 1.
std::size_t charLength(std::string_view form, std::size_t i);

// The greatest length up to at that does not cut a carried character.
std::size_t cutBefore(std::string_view form, std::size_t at);

// The character carried at i, where charLength is above 1.
char32_t carriedChar(std::string_view form, std::size_t i);

// Where the first character that Windows-1251 lacks is carried in the form
// (its mark), or npos.
std::size_t firstCarried(std::string_view form);

// Whether the form carries a character that Windows-1251 lacks.
bool carriesForeign(std::string_view form);

} // namespace zor::utf8form
