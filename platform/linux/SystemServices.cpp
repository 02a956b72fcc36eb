// The Linux store and autostart entry behind the factories of platform/core.
#include "platform/linux/RegFileStore.h"
#include "platform/linux/XdgAutostart.h"

#include <filesystem>
#include <system_error>

namespace zor {

std::unique_ptr<NoticingStore> makeSettingsStore()
{
    return std::make_unique<RegFileStore>(RegFileStore::defaultPath());
}

bool settingsStoreIsNew()
{
    std::error_code ec;
    return std::filesystem::symlink_status(RegFileStore::defaultPath(), ec).type()
           == std::filesystem::file_type::not_found;
}

std::unique_ptr<Autostart> makeAutostart()
{
    return std::make_unique<XdgAutostart>();
}

} // namespace zor
