#pragma once
// One event file as the event list window edits it: the lines as loaded and
// sorted, the user's changes to them, and the save that never overwrites
// unseen what another program wrote meanwhile. The file's identity is taken
// at the load and after every save; when the file changed on disk before a
// save, it is read again and the user's changes are applied to the new
// lines: a changed line replaces the line it was, wherever that now stands,
// and is added when that line is gone; a deleted line is removed if it is
// still there; an added line is added.
// A file is written only for a change of the user's: one merely looked at
// (loaded, sorted, saved unchanged) keeps its bytes and its times.
// A file's encoding is told at every read (platform/core/TextEncoding.h).
// The lines of a UTF-8 file are held in their Windows-1251 form
// (platform/core/Utf8Form.h) and written back in UTF-8, the mark kept, every
// line followed by the line end the file used first (CR LF when it had none),
// so an untouched line keeps its bytes. A Windows-1251 file is written as
// before, every line followed by CR LF. A file with the mark whose rest is not
// UTF-8 is read as Windows-1251 after the mark and written in Windows-1251
// after the mark kept, with its own line end. A file cut at a NUL byte is
// told by the bytes before it (it is never written).

#include "events/core/EventSort.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::events {

class EditedEventFile {
public:
    enum class Load {
        Whole,   // every byte is in the lines: the file may be written
        CutAtNul // the file holds a NUL byte: the lines end before it, and the file is never written
    };

    // Reads and sorts the file, forgetting any unsaved change. Throws AppError
    // "Cannot open file <path>" when it cannot be read, and EventFileTooLarge
    // when it is over the limits of EventFileLimits.h: the lines are then
    // empty and nothing may be written.
    Load load(const std::filesystem::path& path, SortMode mode);

    const std::vector<std::string>& lines() const { return lines_; }
    bool whole() const { return whole_; }
    // The user changed lines since the last load or save.
    bool changed() const { return !edits_.empty(); }

    // Replaces the line at index, or appends when index is -1 or past the end.
    void put(int index, const std::string& bytes);
    // Removes the line at index; false when there is none.
    bool erase(int index);
    // Forgets the changes since the last load or save, back to those lines.
    void discardChanges();

    // What the path names now differs from the file that was read: another
    // file took its place through a symbolic link (or the link now points
    // elsewhere). A save then needs the user's consent.
    bool pathNowNamesAnotherFile() const;

    enum class Saved {
        Written, // the lines as they stand were written
        Merged,  // the file had changed: the changes were applied to its new lines, which were written
        Taken,   // the file had changed and there was nothing of the user's to add: its new lines
                 // were taken as they are, nothing was written
        Untouched // nothing of the user's and the file as it was read: nothing was written
    };
    // Writes the lines, as the class comment says. A file cut at a NUL is
    // never written (AppError). Throws what the write throws.
    Saved save();

    // The save in two halves, so that its slow half (reading again a file
    // changed meanwhile, sorting and merging it, the write) may run on
    // another thread: writeForSave only reads this object, which nothing may
    // change until finishSave has taken the outcome on the object's own
    // thread. finishSave returns what save returns and throws what it throws,
    // and leaves the object as save would; the lines it replaced are left in
    // pending, for the caller to free where it costs nobody a wait.
    struct Pending;
    Pending writeForSave() const;
    Saved finishSave(Pending& pending);

    // The bytes that a save would write, for writing them elsewhere.
    // Throws AppError when a line carries a character that the file's
    // Windows-1251 cannot hold.
    std::string bytes() const;

    // How the file read at the last load or save.
    TextEncoding encoding() const { return encoding_; }

private:
    struct Edit {
        enum class Kind { Replace, Append, Erase } kind;
        std::string before;
        std::string after;
    };
    struct Reread;

    Reread rereadChanged() const;
    std::string bytesOf(const std::vector<std::string>& lines, TextEncoding encoding, const std::string& lineEnd) const;
    static std::filesystem::path resolved(const std::filesystem::path& path);

    std::filesystem::path path_;
    std::filesystem::path resolved_;
    SortMode mode_ = SortMode::Dates;
    FileIdentity identity_;
    bool whole_ = false;
    TextEncoding encoding_ = TextEncoding::Cp1251;
    std::string lineEnd_ = "\r\n";
    std::vector<std::string> base_;
    std::vector<std::string> lines_;
    std::vector<Edit> edits_;
};

// The file as a save found it changed on disk.
struct EditedEventFile::Reread {
    bool removed = false; // gone meanwhile: the user's lines make it anew
    FileIdentity identity;
    TextEncoding encoding = TextEncoding::Cp1251;
    std::string lineEnd;
    std::vector<std::string> fresh;  // its lines, sorted
    std::vector<std::string> merged; // with the user's changes applied
};

struct EditedEventFile::Pending {
    Saved saved = Saved::Untouched;
    std::optional<Reread> reread;
    // After a write: what was written, the lines that are then the base.
    FileIdentity written;
    std::filesystem::path resolved;
    std::vector<std::string> base;
    // What the save threw; the reread above is taken all the same.
    std::exception_ptr error;
};

// The refusal of a file over the limits, naming it.
class EventFileTooLarge : public AppError {
public:
    using AppError::AppError;
};

// The lines of an event file as the whole-file load cuts them (up to a NUL
// byte), for reading only; a UTF-8 file's in their Windows-1251 form. Throws AppError "Cannot open file <path>" when it
// cannot be read, and EventFileTooLarge when it is over the limits.
// encoding, when given, gets how the file read.
std::vector<std::string> loadEventFileLines(const std::filesystem::path& path, TextEncoding* encoding = nullptr);


} // namespace zor::events
