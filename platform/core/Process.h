#pragma once
// The running executable and the process's current directory.

#include <filesystem>

namespace zor {

// The full path of the running executable.
std::filesystem::path executablePath();

// The folder of the running executable, without a trailing separator.
std::filesystem::path executableDir();

// Makes the folder the process's current directory; false when it cannot.
bool setCurrentDirectory(const std::filesystem::path& dir);

} // namespace zor
