#pragma once
// The running executable and the process's current directory.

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

} // namespace zor
