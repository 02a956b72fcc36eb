#include "text/core/NoteEncoding.h"

#include "platform/core/Cp1251.h"

namespace zor::text {

std::string noteTextAsUtf8(std::string_view text, TextEncoding read)
{
    return isUtf8(read) ? std::string(text) : cp1251::toUtf8(text);
}

TextEncoding keptEncoding(TextEncoding read)
{
    return read == TextEncoding::Cp1251AfterBom ? TextEncoding::Cp1251 : read;
}

namespace {

bool readsBackAs(std::string_view bytes, std::string_view utf8)
{
    const TextEncoding read = detectTextEncoding(bytes);
    return noteTextAsUtf8(bytes.substr(textStart(read)), read) == utf8;
}

} // namespace

EncodedNote encodeNote(std::string_view utf8, TextEncoding kept)
{
    const TextEncoding encoding = keptEncoding(kept);
    if (encoding == TextEncoding::Cp1251) {
        cp1251::EncodeResult encoded = cp1251::fromUtf8(utf8);
        if (encoded.ok() && readsBackAs(encoded.bytes, utf8))
            return {std::move(encoded.bytes), encoding};
    } else {
        std::string bytes = encoding == TextEncoding::Utf8WithBom ? std::string(utf8Bom) : std::string();
        bytes += utf8;
        if (readsBackAs(bytes, utf8))
            return {std::move(bytes), encoding};
    }
    return {std::string(utf8Bom) + std::string(utf8), TextEncoding::Utf8WithBom};
}

} // namespace zor::text
