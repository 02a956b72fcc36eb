#include "settings/file/SettingsFile.h"

#include "settings/file/RegFileStore.h"

#include <system_error>

namespace zor::settings {

std::unique_ptr<NoticingStore> makeSettingsStore()
{
    return std::make_unique<RegFileStore>(settingsFilePath());
}

bool settingsStoreIsNew()
{
    std::error_code ec;
    return std::filesystem::symlink_status(settingsFilePath(), ec).type() == std::filesystem::file_type::not_found;
}

} // namespace zor::settings
