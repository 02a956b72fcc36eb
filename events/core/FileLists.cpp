#include "events/core/FileLists.h"

#include "platform/core/AppError.h"
#include "platform/core/StoreLayout.h"

#include <algorithm>
#include <cctype>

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

StoredFileList readFileListPassingOver(SettingsStore& store, FileList list)
{
    store.openKey(settings::AppKey, true);
    const std::string key = fileListKey(list);
    StoredFileList out;
    if (!store.openKey(key, false))
        return out;
    const std::vector<std::string> names = store.valueNames(key);
    out.storedCount = names.size();
    for (const std::string& name : names) {
        try {
            out.paths.push_back(settings::readTextValue(store, key, name).value_or(std::string()));
        } catch (const AppError&) {
            out.skipped.push_back(name);
        }
    }
    return out;
}

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isKept(const std::vector<std::string>& keep, const std::string& name)
{
    return std::any_of(keep.begin(), keep.end(), [&](const std::string& k) { return sameName(k, name); });
}

} // namespace

void writeFileList(SettingsStore& store, FileList list, std::size_t storedCount,
                   const std::vector<std::string>& paths, const std::vector<std::string>& keep)
{
    const std::string key = fileListKey(list);
    const auto failedKey = [&key] { return AppError("Failed to create key " + key); };
    if (!store.openKey(settings::AppKey, true) || !store.createKey(key))
        throw failedKey();
    for (std::size_t i = 1; i <= storedCount; ++i) {
        const std::string name = "item" + std::to_string(i);
        if (!isKept(keep, name))
            store.deleteValue(key, name);
    }
    std::size_t number = 0;
    for (const std::string& path : paths) {
        std::string name;
        do
            name = "item" + std::to_string(++number);
        while (isKept(keep, name));
        if (!store.openKey(key, true))
            throw failedKey();
        if (!store.setText(key, name, path))
            throw AppError("Failed to set data for '" + name + "'");
    }
}

} // namespace zor::events
