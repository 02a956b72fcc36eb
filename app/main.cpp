#include "app/AppMain.h"

#ifdef _WIN32
#include "platform/windows/RegistryStore.h"
#else
#include "settings/file/SettingsFile.h"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The settings in the current user's registry.
    const zor::SettingsPlace place{
        []() -> std::unique_ptr<zor::NoticingStore> { return std::make_unique<zor::RegistryStore>(); },
        &zor::RegistryStore::isNew};
#else
    // The settings in a file of the registry's export layout.
    const zor::SettingsPlace place{&zor::settings::makeSettingsStore, &zor::settings::settingsStoreIsNew};
#endif
    return zor::runApplication(argc, argv, place);
}
