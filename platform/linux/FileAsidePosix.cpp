// Moving a file aside without replacing another, and whether one can be made.
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace fs = std::filesystem;

std::optional<fs::path> moveAside(const fs::path& file, const std::string& suffix)
{
    for (int n = 1; n < 1000; ++n) {
        fs::path to = file;
        to += n == 1 ? suffix : suffix + '.' + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;
        // A file system without the no-replace rename: look first.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(to, ec)))
            continue;
        if (::rename(file.c_str(), to.c_str()) == 0)
            return to;
        return std::nullopt;
    }
    return std::nullopt;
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
