// Moving a file aside without replacing another, and whether one can be made.
#include "platform/core/TextFile.h"

#include "platform/core/UserData.h"
#include "platform/windows/FileHandles.h"

namespace zor {

namespace fs = std::filesystem;

std::optional<fs::path> moveAside(const fs::path& file, const std::string& suffix)
{
    for (int n = 1; n < 1000; ++n) {
        fs::path to = file;
        to += n == 1 ? suffix : suffix + '.' + std::to_string(n);
        // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file;
        // a link is moved as the link.
        if (::MoveFileExW(file.c_str(), to.c_str(), 0))
            return to;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

bool canCreateFile(const fs::path& file)
{
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(L".");
    for (;;) {
        const DWORD attributes = ::GetFileAttributesW(dir.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) && canWriteFolder(dir);
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) || !dir.has_parent_path()
            || dir.parent_path() == dir)
            return false;
        dir = dir.parent_path();
    }
}

} // namespace zor
