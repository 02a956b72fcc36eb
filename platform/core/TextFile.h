#pragma once
// Whole-file text load and save, and the file existence test.

#include "platform/core/AppError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zor {

// Which version of a file a path named: the file itself (device and inode),
// its length, the time of its last change of content and that of its last
// change of status. Two reads of the same unchanged file give equal
// identities; a write by anyone, a replacement or a swapped link gives
// another one. The status time counts because nobody can set it: an
// in-place rewrite of the same length within one step of the content time,
// or one whose content time was put back, still moves it.
// exists is false when the path named no regular file.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t statusChangedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what the path names now, links followed; never waits.
FileIdentity identifyFile(const std::filesystem::path& path);

// What a path names, links followed.
enum class PathKind {
    Nothing,     // no such file: it, a folder on the way or a link's target is missing
    RegularFile,
    Other,       // a folder, a pipe, a device, or a path this user may not look into
};
// As above, and what the path names.
FileIdentity identifyFile(const std::filesystem::path& path, PathKind& kind);

// A file that the user or another program may have put anything at, opened
// for reading. The open never waits: anything that is not a regular file (a
// named pipe, a socket, a device, a folder) is refused as if it could not be
// opened. Symbolic links are followed. Such a path is to be read through
// this class (or readRegularFile and loadTextLines below, which use it):
// opened any other way it may block on a pipe or read a device.
class RegularFileReader {
public:
    explicit RegularFileReader(const std::filesystem::path& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // True when the path named a regular file and it is open.
    bool ok() const { return fd_ >= 0; }

    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // The identity of the opened file, taken as it was opened.
    const FileIdentity& identity() const { return identity_; }

    // Up to n bytes into buffer: how many were read, 0 at the end of the
    // file, -1 when the read failed.
    std::ptrdiff_t read(char* buffer, std::size_t n);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    FileIdentity identity_;
};

// The most that a whole-file read takes in: no file of the program's comes
// near it, and a file beyond it (or one whose stated length is beyond it)
// is refused instead of filling the memory.
inline constexpr std::uint64_t MaxReadBytes = std::uint64_t(64) << 20;

enum class ReadOutcome {
    Read,
    Failed,   // not a regular file, cannot be opened, or a read failed
    TooLarge, // more than the cap stated or arrived; nothing is kept
};

// The whole content of a regular file into bytes, reusing its storage; the
// buffer grows with the bytes that arrive, not from the stated length. bytes
// is empty unless the outcome is Read. identity, when given, gets the
// identity of the file that was read (or an absent one otherwise).
// cutAtNul, when given, makes the read stop at the first NUL byte, which is
// not kept, and tells whether there was one: a huge file of zeros then costs
// nothing, so its stated length is not held against it; only the bytes before
// the NUL count against the cap.
ReadOutcome readRegularFileUpTo(const std::filesystem::path& path, std::string& bytes, std::uint64_t maxBytes,
                                FileIdentity* identity = nullptr, bool* cutAtNul = nullptr);

// As above with the cap MaxReadBytes; false unless the file was read.
bool readRegularFile(const std::filesystem::path& path, std::string& bytes, FileIdentity* identity = nullptr);

// Cuts the bytes into lines: a line ends at CR, LF or CR LF; a NUL ends the
// content; empty lines between line ends count; a last line without a line end
// is a line; a line end at the very end adds no empty line.
std::vector<std::string> splitTextLines(const std::string& bytes);

// Reads the whole file and splits it as above.
// Throws AppError "Cannot open file <path>" when it cannot be read or is not
// a regular file.
std::vector<std::string> loadTextLines(const std::filesystem::path& path);

// The bytes of the lines as saveTextLines writes them.
std::string joinTextLines(const std::vector<std::string>& lines);

// Writes every line followed by CR LF, replacing the file as
// writeFileAtomically does, and returns the written file's identity.
// Throws AppError "Cannot create file <path>" when it cannot be written.
FileIdentity saveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The whole content of a regular file; throws AppError "Cannot open file
// <path>" when it cannot be opened or read, or is not a regular file.
std::string readFileBytes(const std::filesystem::path& path);

// The error of a save refused because the file may not be written: its mode
// lets nobody write it, or this user may not. The file is left as it was.
class ReadOnlyFileError : public AppError {
public:
    using AppError::AppError;
};

// The error of a save refused because the path's last name is a symbolic
// link: a save writes what a link names only with the user's consent
// (LinkWriteConsent), so that a link put in a shared folder never makes the
// program rewrite another of the user's files. Nothing was written.
class LinkedPathError : public AppError {
public:
    LinkedPathError(std::filesystem::path link, std::filesystem::path target);
    const std::filesystem::path& link() const { return link_; }
    // The file the link names, its links followed.
    const std::filesystem::path& target() const { return target_; }

private:
    std::filesystem::path link_;
    std::filesystem::path target_;
};

// While it lives, a save on this thread of link writes target (the link stays
// a link), provided the link still names that very target. One consent at a
// time: a newer one stands for the older until it ends.
class LinkWriteConsent {
public:
    LinkWriteConsent(std::filesystem::path link, std::filesystem::path target);
    ~LinkWriteConsent();
    LinkWriteConsent(const LinkWriteConsent&) = delete;
    LinkWriteConsent& operator=(const LinkWriteConsent&) = delete;

    // Whether a save of link that found target there may write it.
    static bool given(const std::filesystem::path& link, const std::filesystem::path& target);
    // The consent in force on this thread (link, then target), for a save
    // that another thread does on its behalf to be given the same.
    static std::optional<std::pair<std::filesystem::path, std::filesystem::path>> inForce();

private:
    std::filesystem::path link_;
    std::filesystem::path target_;
    const LinkWriteConsent* previous_;
};

// Runs the write; each time it is refused for a link, asks whether to write
// the file the link names, and on true runs it again with the consent for
// it; on false, and for a link asked about before (a loop of links), throws
// the refusal on (nothing was written).
using LinkQuestion = std::function<bool(const std::filesystem::path& link, const std::filesystem::path& target)>;
void writeAskingAboutLinks(const std::function<void()>& write, const LinkQuestion& ask);

// The error of a save refused because the file is no longer the version the
// caller read (see writeFileAtomically's expected). Nothing was written.
class ChangedFileError : public AppError {
public:
    using AppError::AppError;
};

// The error of a save written over the file's own content that the system
// failed after the file had begun to change: the file holds neither content
// whole until the next start of the program writes the new content into it
// from its recovery copy (finishInterruptedSaves).
class UnfinishedSaveError : public AppError {
public:
    using AppError::AppError;
};

// Replaces the file's content, atomically where the file allows it: the
// bytes go to a temporary file beside the target, which then gets the old
// file's owner, group, mode, access control list and other extended
// attributes and is renamed over it. The folder is opened once and the file,
// the temporary file and the rename are all reached through it, never
// following a link, so what is checked is what is written.
// A path whose last name is a symbolic link is written only with a
// LinkWriteConsent for it (else LinkedPathError): then its target is written
// and the link stays. A file that a replacement would change in more than its
// content is written in place instead: one with further hard links, one owned
// by another user or whose group this user cannot give, one whose extended
// attributes cannot all be given to a new file, and one in a folder where
// this user may not create files. Such a save first writes the new content
// to a recovery copy in the user's data folder, whose space, like that of a
// longer file, is taken before anything of the file changes: a full disk or a
// kill leaves the file whole, old or (after finishInterruptedSaves) new.
// Temporary files of this same target left by earlier saves that never
// finished (same name pattern, over a minute old) are removed first.
// expected, when given, is the version the caller read (an absent identity:
// nothing was there); a file found otherwise is not written (ChangedFileError).
// Returns the identity of the file as written.
// Throws ReadOnlyFileError «Файл только для чтения: <path>» for a file that
// may not be written (nothing is written), UnfinishedSaveError for an in-place
// write failed midway, AppError "Cannot create file <path>" for any other
// failure, which leaves the file as it was.
FileIdentity writeFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                 const FileIdentity* expected = nullptr);

// Finishes the in-place saves that a kill or a crash cut short: each whole
// recovery copy whose file is still that file (device and inode) is written
// into it again; a torn copy, or one whose file is gone or replaced, is
// dropped. To run at start-up, before any file is read, by the one running
// copy of the program. Returns how many files it wrote.
int finishInterruptedSaves();

// True when the path names a regular file that a save may write: its mode
// lets somebody write it and this user may (see ReadOnlyFileError).
bool isWritableFile(const std::filesystem::path& path);

// True when the path names an existing file that is not a folder.
bool fileExists(const std::filesystem::path& path);

// Renames the file to "<name><suffix>", or to "<name><suffix>.N" (N from 2)
// when that is taken, never replacing a file there; where it went, or nothing
// when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, const std::string& suffix);

// Whether a file could be made at the path: its nearest existing folder is a
// folder this user may write into.
bool canCreateFile(const std::filesystem::path& file);

} // namespace zor
