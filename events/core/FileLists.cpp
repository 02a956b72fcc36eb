#include "events/core/FileLists.h"

#include "platform/core/AppError.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <cctype>

namespace zor::events {

std::string fileListKey(FileList list)
{
    return settings::AppKey + (list == FileList::Dates ? "\\Dates" : "\\Birthdays");
}

namespace {

// The path of a listed value. Bytes that are not UTF-8 are the path when they
// name a file (a file name in another encoding); otherwise their Windows-1251
// reading is, as a settings file written by hand in that code page means it.
std::string listedPath(const StoredValue& v)
{
    return v.bytes && fileExists(std::filesystem::path(*v.bytes)) ? *v.bytes : v.data;
}

} // namespace

std::vector<std::string> readFileList(SettingsStore& store, FileList list)
{
    store.openKey(settings::AppKey, true);
    const std::string key = fileListKey(list);
    std::vector<std::string> paths;
    if (!store.openKey(key, false))
        return paths;
    for (const std::string& name : store.valueNames(key))
        if (const std::optional<StoredValue> v = settings::readTextStored(store, key, name))
            paths.push_back(listedPath(*v));
        else
            paths.emplace_back();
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
            const std::optional<StoredValue> v = settings::readTextStored(store, key, name);
            out.paths.push_back(v ? listedPath(*v) : std::string());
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
    if (!store.openKey(settings::AppKey, true))
        throw failedKey();
    // The removals and the writes as one change of the store, so that the
    // list is never left half written.
    StoreBatch batch;
    batch.createKey(key);
    for (std::size_t i = 1; i <= storedCount; ++i) {
        const std::string name = "item" + std::to_string(i);
        if (!isKept(keep, name))
            batch.deleteValue(key, name);
    }
    std::size_t number = 0;
    for (const std::string& path : paths) {
        std::string name;
        do
            name = "item" + std::to_string(++number);
        while (isKept(keep, name));
        batch.setBytes(key, name, path);
    }
    const BatchResult result = store.apply(batch);
    if (result.ok())
        return;
    const StoreBatch::Edit& failed = batch.edits()[*result.failedAt];
    switch (failed.op) {
    case StoreBatch::Op::CreateKey: throw failedKey();
    case StoreBatch::Op::SetText:
    case StoreBatch::Op::SetBytes: throw AppError("Failed to set data for '" + failed.name + "'");
    case StoreBatch::Op::DeleteValue: break; // a removal's failure is never reported
    }
}

} // namespace zor::events
