#pragma once
// The encoding the note is kept in. Zam is read as UTF-8 when its bytes say
// so (see detectTextEncoding) and as Windows-1251 otherwise; it is written
// back in the same encoding, unless Windows-1251 cannot hold the text: the
// note is then written in UTF-8 with the byte-order mark, so that nothing the
// user typed is lost and the next read takes it for UTF-8.

#include "platform/core/TextEncoding.h"

#include <string>
#include <string_view>

namespace zor::text {

// The text of the note (what follows the mark, if any) as UTF-8.
std::string noteTextAsUtf8(std::string_view text, TextEncoding read);

// What the window keeps writing a note in that was read in that encoding: a
// stray mark before Windows-1251 bytes is not written again, since it would
// tell other programs the note is UTF-8.
TextEncoding keptEncoding(TextEncoding read);

struct EncodedNote {
    std::string bytes;     // as Zam is to hold them, the mark included
    TextEncoding encoding; // Cp1251, Utf8 or Utf8WithBom
};

// The bytes of the text (UTF-8) in the note's encoding, when reading them
// back gives the same text; else the text in UTF-8 with the mark. So a
// Windows-1251 note takes UTF-8 for a character the code page lacks, and for
// bytes that a read would take for UTF-8.
EncodedNote encodeNote(std::string_view utf8, TextEncoding kept);

} // namespace zor::text
