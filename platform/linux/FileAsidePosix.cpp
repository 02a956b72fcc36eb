// Moving a file aside without replacing another, and whether one can be made.
#include "platform/core/TextFile.h"

#include "platform/core/AsideName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace fs = std::filesystem;

std::optional<fs::path> moveAside(const fs::path& file, const std::string& suffix)
{
    return moveToNameAside(file, suffix, [&](const fs::path& to) {
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return AsideMove::Moved;
        if (errno == EEXIST)
            return AsideMove::NameTaken;
        if (errno != EINVAL && errno != ENOSYS)
            return AsideMove::Failed;
        // A file system without the no-replace rename: look first.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(to, ec)))
            return AsideMove::NameTaken;
        return ::rename(file.c_str(), to.c_str()) == 0 ? AsideMove::Moved : AsideMove::Failed;
    });
}

bool canCreateFile(const fs::path& file)
{
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (;;) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT || !dir.has_parent_path() || dir.parent_path() == dir)
            return false;
        dir = dir.parent_path();
    }
}

} // namespace zor
