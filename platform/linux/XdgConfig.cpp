#include "platform/linux/XdgConfig.h"

#include "platform/core/NoticingStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zor {

namespace fs = std::filesystem;

fs::path xdgConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config";
    // No HOME: the account's home folder.
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir) / ".config";
    return fs::path("/") / ".config";
}

fs::path settingsFilePath()
{
    return xdgConfigHome() / "zoryanka" / "settings.reg";
}

} // namespace zor
