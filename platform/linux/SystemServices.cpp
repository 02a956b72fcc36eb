// The Linux store and autostart entry behind the factories of platform/core.
#include "platform/linux/RegFileStore.h"
#include "platform/linux/XdgAutostart.h"

namespace zor {

std::unique_ptr<NoticingStore> makeSettingsStore()
{
    return std::make_unique<RegFileStore>(RegFileStore::defaultPath());
}

std::unique_ptr<Autostart> makeAutostart()
{
    return std::make_unique<XdgAutostart>();
}

} // namespace zor
