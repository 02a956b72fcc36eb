#pragma once
// Whole-file text load and save, and the file existence test.

#include <filesystem>
#include <string>
#include <vector>

namespace zor {

// Cuts the bytes into lines: a line ends at CR, LF or CR LF; a NUL ends the
// content; empty lines between line ends count; a last line without a line end
// is a line; a line end at the very end adds no empty line.
std::vector<std::string> splitTextLines(const std::string& bytes);

// Reads the whole file and splits it as above.
// Throws AppError "Cannot open file <path>" when it cannot be read.
std::vector<std::string> loadTextLines(const std::filesystem::path& path);

// Writes every line followed by CR LF, replacing the file atomically.
// Throws AppError "Cannot create file <path>" when it cannot be written.
void saveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The whole content of a file; throws AppError "Cannot open file <path>".
std::string readFileBytes(const std::filesystem::path& path);

// Replaces the file's content atomically: the bytes go to a temporary file
// beside the target, which is then renamed over it. A symbolic link is
// followed, so its target is replaced and the link stays; the replaced file's
// permissions are kept. Throws AppError "Cannot create file <path>".
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// True when the path names an existing file that is not a folder.
bool fileExists(const std::filesystem::path& path);

} // namespace zor
