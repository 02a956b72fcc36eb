#include "text/core/TextFiles.h"

#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"

namespace zor::text {

std::string textWithCrLf(std::string_view bytes)
{
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string loadShownText(const std::filesystem::path& dir, const std::string& name)
{
    std::string bytes;
    if (!readRegularFile(dir / pathFromUtf8(name), bytes))
        throw AppError("Cannot open file " + name);
    return textWithCrLf(bytes);
}

bool noteStands(const std::filesystem::path& dir)
{
    const std::filesystem::path path = dir / NoteFileName;
    std::error_code ec;
    // A dangling link, a pipe or a socket of that name is a file that cannot
    // be read, not a missing one: the note's close must not replace it unasked.
    const auto status = std::filesystem::symlink_status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(path, ec);
}

NoteLoad loadNote(const std::filesystem::path& dir)
{
    if (!noteStands(dir))
        return {};
    NoteLoad note;
    std::string bytes;
    if (!readRegularFile(dir / NoteFileName, bytes, &note.identity)) {
        note.state = NoteLoad::State::Unreadable;
        return note;
    }
    note.state = NoteLoad::State::Loaded;
    std::string_view shown = bytes;
    if (const auto nul = shown.find('\0'); nul != std::string_view::npos) {
        note.cutAtZero = true;
        shown = shown.substr(0, nul);
    }
    // Told by what the window shows: bytes past a zero byte have no say.
    note.encoding = detectTextEncoding(shown);
    note.text = textWithCrLf(shown.substr(textStart(note.encoding)));
    return note;
}

bool noteIsLink(const std::filesystem::path& dir)
{
    std::error_code ec;
    return std::filesystem::is_symlink(dir / NoteFileName, ec);
}

FileIdentity identifyNote(const std::filesystem::path& dir)
{
    return identifyFile(dir / NoteFileName);
}

FileIdentity saveNote(const std::filesystem::path& dir, const std::string& bytes)
{
    try {
        return writeFileAtomically(dir / NoteFileName, bytes);
    } catch (const ReadOnlyFileError&) {
        throw ReadOnlyFileError(std::string("Файл ") + NoteFileName + " только для чтения");
    } catch (const LinkedPathError&) {
        throw;
    } catch (const UnfinishedSaveError&) {
        throw UnfinishedSaveError(std::string("Файл ") + NoteFileName
                                  + " записан не полностью. Новый текст заметки сохранён и будет записан в него при "
                                    "следующем запуске программы");
    } catch (const AppError&) {
        throw AppError(std::string("Cannot create file ") + NoteFileName);
    }
}

std::string freeNoteNameBeside(const std::filesystem::path& dir)
{
    for (int n = 1;; ++n) {
        std::string name = std::string(NoteFileName) + "." + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(dir / pathFromUtf8(name), ec)))
            return name;
    }
}

void saveNoteAs(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    try {
        writeFileAtomically(dir / pathFromUtf8(name), bytes);
    } catch (const LinkedPathError&) {
        throw;
    } catch (const AppError&) {
        throw AppError("Cannot create file " + name);
    }
}

void saveNoteCopy(const std::filesystem::path& path, const std::string& bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const LinkedPathError&) {
        throw;
    } catch (const AppError&) {
        throw AppError("Cannot create file " + utf8Of(path));
    }
}

} // namespace zor::text
