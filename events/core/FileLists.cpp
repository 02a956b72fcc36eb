#include "events/core/FileLists.h"

#include "platform/core/StoreLayout.h"

namespace zor::events {

std::string fileListKey(FileList list)
{
    return settings::AppKey + (list == FileList::Dates ? "\\Dates" : "\\Birthdays");
}

std::vector<std::string> readFileList(SettingsStore& store, FileList list)
{
    store.openKey(settings::AppKey, true);
    const std::string key = fileListKey(list);
    std::vector<std::string> paths;
    if (!store.openKey(key, false))
        return paths;
    for (const std::string& name : store.valueNames(key))
        paths.push_back(settings::readTextValue(store, key, name).value_or(std::string()));
    return paths;
}

} // namespace zor::events
