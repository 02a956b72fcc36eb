#pragma once
// The files of the text windows: the note Zam and the text collections, read
// whole and shown with their line breaks as CR LF; the note written back byte
// for byte.

#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zor::text {

inline constexpr const char* NoteFileName = "Zam";

// A zero byte ends the text; every CR LF, lone CR and lone LF becomes CR LF.
std::string textWithCrLf(std::string_view bytes);

// The text of a collection file (or any text file the windows show) in the
// folder, by its bare name, as textWithCrLf gives it. Throws AppError
// "Cannot open file <name>" when it is missing or cannot be read.
std::string loadShownText(const std::filesystem::path& dir, const std::string& name);

struct NoteLoad {
    enum class State { Missing, Loaded, Unreadable } state = State::Missing;
    // What stands before a zero byte, after the byte-order mark, as
    // textWithCrLf gives it, when loaded.
    std::string text;
    // The encoding of those bytes; a missing or unreadable note counts as
    // Windows-1251, the encoding a new note starts in.
    TextEncoding encoding = TextEncoding::Cp1251;
    // The file had a zero byte, so text holds only what stood before it.
    bool cutAtZero = false;
    // The version of the file that was read; absent unless loaded.
    FileIdentity identity;
};

// Whether something stands at the note's name that a save would replace: a
// file, a link (even a dangling one), a pipe; a folder of that name does not count.
bool noteStands(const std::filesystem::path& dir);

// The note in the folder: none when nothing stands at its name (see
// noteStands), unreadable when something does but cannot be read.
NoteLoad loadNote(const std::filesystem::path& dir);

// Whether the note's name is a symbolic link: a save then asks first.
bool noteIsLink(const std::filesystem::path& dir);

// The version of the note that stands in the folder now.
FileIdentity identifyNote(const std::filesystem::path& dir);

// Replaces the note with the bytes as they are and returns the written
// version. Throws ReadOnlyFileError «Файл Zam только для чтения» when the file
// may not be written, LinkedPathError when Zam is a link and no consent to
// write its target is given, AppError "Cannot create file Zam" on any other
// failure. The saves below throw LinkedPathError likewise.
FileIdentity saveNote(const std::filesystem::path& dir, const std::string& bytes);

// The first of Zam.1, Zam.2, ... that does not exist in the folder.
std::string freeNoteNameBeside(const std::filesystem::path& dir);

// Writes the bytes to a new file of that name in the folder; throws AppError
// "Cannot create file <name>".
void saveNoteAs(const std::filesystem::path& dir, const std::string& name, const std::string& bytes);

// Writes the bytes to a file the user picked, named by its full path; throws
// AppError "Cannot create file <path>".
void saveNoteCopy(const std::filesystem::path& path, const std::string& bytes);

} // namespace zor::text
