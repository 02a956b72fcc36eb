#pragma once
// The registry export layout as text:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Brisvale\Quillon]
//   "Color"="clBtnHighlight"
//   "days"=dword:00000014
//
// Every line of that layout is understood: quoted texts, dword:, hex: and
// hex(N): of any type (continued over lines that end in '\'), value removals
// "name"=-, key removals [-...], ; comments, the REGEDIT4 header, and files in
// UTF-16LE with their byte-order mark. A quoted text that is not UTF-8 is read
// as Windows-1251, its bytes kept beside (StoredValue::bytes).
//
// A file's text becomes a list of lines, each with what it says, and the list
// is formatted back line by line in the file's own encoding: a line nobody
// edited comes back as it was. A UTF-16LE file is held as UTF-8 with its lone
// surrogates in their three-byte form (platform/core/Utf16.h), which such a
// value also keeps in StoredValue::bytes; a REGEDIT4 file as its 8-bit bytes.

#include "platform/core/SettingsStore.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace zor::settings::reglayout {

inline const std::string HeaderText = "Windows Registry Editor Version 5.00";
inline const std::string OldHeader = "REGEDIT4";
inline const std::string Root = "HKEY_CURRENT_USER";

// The deepest key a file may name, in components below the root: far beyond
// any real settings, and low enough that a file of keys nested without end
// is refused before it costs anything.
inline constexpr std::size_t MaxKeyDepth = 512;

enum class Kind {
    Kept,         // blank line or comment
    Header,       // the first line, "Windows Registry Editor Version 5.00" or "REGEDIT4"
    Section,      // [HKEY_CURRENT_USER\...]
    Foreign,      // a section of another root, whose values are not the store's
    KeyRemoval,   // [-HKEY_CURRENT_USER\...]
    Value,        // "name"=data or @=data
    ValueRemoval, // "name"=-
    Illegal,      // not a line of the layout: kept as it stands
};

// One line of the layout, or one value with its continuation lines.
struct Line {
    Kind kind = Kind::Kept;
    std::vector<std::string> lines; // the physical lines, without line ends
    std::size_t lineNo = 0;         // of the first line, from 1
    std::string key;                // Section, KeyRemoval: the path below the root, "" for the root
    std::string name;               // Value, ValueRemoval
    StoredValue data;               // Value
    std::size_t dataStart = 0;      // Value: where the data begins in the first line
};

using Lines = std::list<Line>;

// How a file writes what the lines do not say.
struct Form {
    bool hasHeader = false;
    bool eightBit = false;      // a REGEDIT4 file: what the program writes goes in Windows-1251
    bool bom = false;           // written with the UTF-8 byte-order mark it had
    bool utf16 = false;         // UTF-16LE with its byte-order mark, as exports are
    std::string eol = "\n";     // the line end of the first line
    bool headerMissing = false; // text came before any header
};

struct Parsed {
    Lines lines;
    Form form;
    // The line, from 1, of the first key nested deeper than MaxKeyDepth; 0
    // for none. The parse stops there: such a file is not read.
    std::size_t tooDeepLine = 0;
};

// A file's bytes as text of one of the accepted forms: UTF-8 or 8-bit text,
// with or without the UTF-8 byte-order mark, or UTF-16LE with its mark.
// Nothing for bytes that are no text (a NUL does not stand in any text file).
struct Text {
    std::string text;
    bool bom = false;   // the UTF-8 mark
    bool utf16 = false; // decoded from UTF-16LE
};
std::optional<Text> asText(const std::string& bytes);

// The lines of a file's text (UTF-8, or 8-bit text for a REGEDIT4 file). A
// line that is not of the layout spoils only itself: it becomes Illegal and
// the next one is read afresh. Time and memory grow with the text's length,
// however deep or wide its keys.
Parsed parse(const Text& text);

// The file's bytes for these lines, in the file's encoding.
std::string format(const Lines& lines, const Form& form);

// A UTF-8 text as the file's lines hold it: Windows-1251 in a REGEDIT4 file,
// nothing when the code page lacks one of its characters; as it stands in
// any other file. Bytes that are not UTF-8 always stand as they are.
std::optional<std::string> inFile(const std::string& text, const Form& form);

// The lines of a REGEDIT4 file as the text of a version-5 file in UTF-16LE
// with CR LF line ends: the header becomes HeaderText, 8-bit text is read as
// the file reads it, and the 8-bit text of hex(1), hex(2) and hex(7) data
// becomes UTF-16LE, so that every value keeps its meaning.
Text version5(const Lines& lines);

// A line of one physical line.
Line lineOf(Kind kind, std::string line);
// A text value's line, with what its parse would give; name and text as the
// file holds them (see inFile).
Line valueLine(const std::string& name, const std::string& text, const Form& form);
// Gives a value new text data: the name keeps its spelling.
void setTextData(Line& line, const std::string& text, const Form& form);
// The data after '=' of a text value as a file of the form writes it: quoted
// on one line, or hex(1) for a text a line cannot hold.
std::string textData(const std::string& text, bool eightBit);
// The section line of a key below the root.
std::string sectionLine(const std::string& spelling);
bool isBlank(const Line& line);

// A line end or NUL cannot stand inside a one-line quoted text.
bool fitsOnLine(const std::string& s);

} // namespace zor::settings::reglayout
