#include "text/core/NoteEncoding.h"
#include "text/core/TextFiles.h"

#include "platform/core/Cp1251.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zor::text {
namespace {

namespace fs = std::filesystem;

std::string cp(const std::string& utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

const std::string bom(utf8Bom);

TEST(NoteEncoding, KeepsTheNotesEncodingWhileItHoldsTheText)
{
    struct Case {
        const char* what;
        TextEncoding kept;
        std::string text; // UTF-8
        std::string bytes;
        TextEncoding written;
    };
    const Case cases[] = {
        {"Windows-1251", TextEncoding::Cp1251, "Привет\r\nмир", cp("Привет\r\nмир"), TextEncoding::Cp1251},
        {"ASCII", TextEncoding::Cp1251, "plain\r\n", "plain\r\n", TextEncoding::Cp1251},
        {"empty", TextEncoding::Cp1251, "", "", TextEncoding::Cp1251},
        {"UTF-8", TextEncoding::Utf8, "Привет ✓", "Привет ✓", TextEncoding::Utf8},
        {"UTF-8 that became ASCII", TextEncoding::Utf8, "abc", "abc", TextEncoding::Utf8},
        {"UTF-8 with the mark", TextEncoding::Utf8WithBom, "Привет", bom + "Привет", TextEncoding::Utf8WithBom},
        {"emptied, the mark kept", TextEncoding::Utf8WithBom, "", bom, TextEncoding::Utf8WithBom},
        {"stray mark dropped", TextEncoding::Cp1251AfterBom, "Привет", cp("Привет"), TextEncoding::Cp1251},
        {"emoji in Windows-1251", TextEncoding::Cp1251, "день 😀", bom + "день 😀", TextEncoding::Utf8WithBom},
        {"Greek in Windows-1251", TextEncoding::Cp1251, "Ω", bom + "Ω", TextEncoding::Utf8WithBom},
        {"emoji after a stray mark", TextEncoding::Cp1251AfterBom, "😀", bom + "😀", TextEncoding::Utf8WithBom},
        // D0 90 is valid UTF-8 ("А"): the next read would not see "Рђ".
        {"Windows-1251 bytes that read as UTF-8", TextEncoding::Cp1251, "Рђ", bom + "Рђ", TextEncoding::Utf8WithBom},
        // Windows-1251 bytes that begin like the mark.
        {"Windows-1251 text that looks like the mark", TextEncoding::Cp1251, "п»ї", bom + "п»ї",
         TextEncoding::Utf8WithBom},
        // Without a mark of its own, a leading U+FEFF would be taken for one.
        {"UTF-8 text that begins with U+FEFF", TextEncoding::Utf8, bom + "a", bom + bom + "a",
         TextEncoding::Utf8WithBom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedNote note = encodeNote(c.text, c.kept);
        EXPECT_EQ(note.bytes, c.bytes);
        EXPECT_EQ(note.encoding, c.written);
        // Whatever is written reads back as the same text.
        const TextEncoding read = detectTextEncoding(note.bytes);
        EXPECT_EQ(noteTextAsUtf8(std::string_view(note.bytes).substr(textStart(read)), read), c.text);
    }
}

class NoteFile : public ::testing::Test {
protected:
    test::TempDir temp{"zor-note"};
    const fs::path& dir = temp.path();
};

TEST_F(NoteFile, LoadTellsTheEncodingAndLeavesTheMarkOut)
{
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        std::string text; // as loaded: the bytes after the mark, CR LF
        bool cut;
    };
    const Case cases[] = {
        {"Windows-1251", cp("один\nдва"), TextEncoding::Cp1251, cp("один\r\nдва"), false},
        {"ASCII", "one\ntwo", TextEncoding::Cp1251, "one\r\ntwo", false},
        {"UTF-8", "один\nдва", TextEncoding::Utf8, "один\r\nдва", false},
        {"UTF-8 with the mark", bom + "один\rдва", TextEncoding::Utf8WithBom, "один\r\nдва", false},
        {"the mark alone", bom, TextEncoding::Utf8WithBom, "", false},
        {"the mark, then Windows-1251", bom + cp("один"), TextEncoding::Cp1251AfterBom, cp("один"), false},
        // What follows a zero byte is not shown and has no say in the encoding.
        {"UTF-8 before a zero byte", "да" + std::string(1, '\0') + "\xFF", TextEncoding::Utf8, "да", true},
        {"Windows-1251 before a zero byte", cp("да") + std::string(1, '\0') + "да", TextEncoding::Cp1251, cp("да"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / NoteFileName, std::ios::binary | std::ios::trunc) << c.bytes;
        const NoteLoad note = loadNote(dir);
        EXPECT_EQ(note.state, NoteLoad::State::Loaded);
        EXPECT_EQ(note.encoding, c.encoding);
        EXPECT_EQ(note.text, c.text);
        EXPECT_EQ(note.cutAtZero, c.cut);
    }
    fs::remove(dir / NoteFileName);
    EXPECT_EQ(loadNote(dir).encoding, TextEncoding::Cp1251); // a new note starts in Windows-1251
}

} // namespace
} // namespace zor::text
