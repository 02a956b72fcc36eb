#include "platform/core/UserData.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zor {

namespace fs = std::filesystem;

fs::path perUserDataDir()
{
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "zoryanka";
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
        else
            home = "/";
    }
    return home / ".local" / "share" / "zoryanka";
}

bool canWriteFolder(const fs::path& dir)
{
    // Creating a file needs write and search permission on the folder; a
    // folder on a file system mounted read-only fails with EROFS.
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace zor
