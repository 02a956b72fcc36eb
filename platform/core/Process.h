#pragma once
// The running executable, the process's current directory, and programs.

#include <filesystem>

namespace zor {

// The full path of the running executable, as the system tells it (each
// system's platform library defines it); empty when it cannot be told.
std::filesystem::path executablePath();

// The folder of the running executable, without a trailing separator.
inline std::filesystem::path executableDir()
{
    return executablePath().parent_path();
}

// Makes the folder the process's current directory; false when it cannot.
bool setCurrentDirectory(const std::filesystem::path& dir);

// True when the path names a regular file (links followed) that this user
// may run as a program (each system's platform library defines it).
bool isProgramFile(const std::filesystem::path& path);

} // namespace zor
