#pragma once
// Whole-file text load and save, and the file existence test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zor {

// A file that the user or another program may have put anything at, opened
// for reading. The open never waits: anything that is not a regular file (a
// named pipe, a socket, a device, a folder) is refused as if it could not be
// opened. Symbolic links are followed. Every reader of such a path goes
// through this one class.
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

    // Up to n bytes into buffer: how many were read, 0 at the end of the
    // file, -1 when the read failed.
    std::ptrdiff_t read(char* buffer, std::size_t n);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The whole content of a regular file into bytes, reusing its storage. False,
// with bytes empty, when the file cannot be opened as above or a read fails.
bool readRegularFile(const std::filesystem::path& path, std::string& bytes);

// Cuts the bytes into lines: a line ends at CR, LF or CR LF; a NUL ends the
// content; empty lines between line ends count; a last line without a line end
// is a line; a line end at the very end adds no empty line.
std::vector<std::string> splitTextLines(const std::string& bytes);

// Reads the whole file and splits it as above.
// Throws AppError "Cannot open file <path>" when it cannot be read or is not
// a regular file.
std::vector<std::string> loadTextLines(const std::filesystem::path& path);

// Writes every line followed by CR LF, replacing the file atomically.
// Throws AppError "Cannot create file <path>" when it cannot be written.
void saveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The whole content of a regular file; throws AppError "Cannot open file
// <path>" when it cannot be opened or read, or is not a regular file.
std::string readFileBytes(const std::filesystem::path& path);

// Replaces the file's content atomically: the bytes go to a temporary file
// beside the target, which is then renamed over it. A symbolic link is
// followed, so its target is replaced and the link stays; the replaced file's
// permissions are kept. Temporary files of this same target left by earlier
// saves that never finished (same name pattern, over a minute old) are
// removed first. Throws AppError "Cannot create file <path>".
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// True when the path names an existing file that is not a folder.
bool fileExists(const std::filesystem::path& path);

} // namespace zor
