// Moving a file aside without replacing another, and whether one can be made.
#include "platform/core/TextFile.h"

#include "platform/core/AsideName.h"
#include "platform/core/UserData.h"
#include "platform/windows/FileHandles.h"

namespace zor {

namespace fs = std::filesystem;

std::optional<fs::path> moveAside(const fs::path& file, const std::string& suffix)
{
    return moveToNameAside(file, suffix, [&](const fs::path& to) {
        // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file;
        // a link is moved as the link.
        if (::MoveFileExW(file.c_str(), to.c_str(), 0))
            return AsideMove::Moved;
        const DWORD error = ::GetLastError();
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? AsideMove::NameTaken : AsideMove::Failed;
    });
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
