#pragma once
// The files of the text windows: the note Zam and the text collections, read
// whole and shown with their line breaks as CR LF; the note written back byte
// for byte.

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
    std::string text; // as textWithCrLf gives it, when loaded
};

// The note in the folder: none when there is no file of that name (a folder of
// that name does not count), unreadable when there is one but it cannot be read.
NoteLoad loadNote(const std::filesystem::path& dir);

// Replaces the note with the bytes as they are. Throws AppError "Cannot create
// file Zam".
void saveNote(const std::filesystem::path& dir, const std::string& bytes);

// The first of Zam.1, Zam.2, ... that does not exist in the folder.
std::string freeNoteNameBeside(const std::filesystem::path& dir);

// Writes the bytes to a new file of that name in the folder; throws AppError
// "Cannot create file <name>".
void saveNoteAs(const std::filesystem::path& dir, const std::string& name, const std::string& bytes);

} // namespace zor::text
