#include "events/core/FileLists.h"

#include "platform/core/AppError.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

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

// The number of an entry's name "item<number>" (letter case ignored, as the
// store compares names; no leading zero, counted from 1); nothing for any
// other name.
std::optional<std::uint64_t> itemNumber(const std::string& name)
{
    constexpr std::size_t MaxDigits = 18; // well inside 64 bits
    if (name.size() <= 4 || name.size() > 4 + MaxDigits || name[4] == '0')
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != "item"[i])
            return std::nullopt;
    std::uint64_t n = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    return n;
}

// The key's value names in list order: the entries "item<number>" by their
// numbers, in the places such entries take in stored order, so that an
// export sorted by name (item1, item10, item2) reads as it was written; every
// other name stays where the store has it.
std::vector<std::string> listOrder(SettingsStore& store, const std::string& key)
{
    std::vector<std::string> names = store.valueNames(key);
    std::vector<std::pair<std::uint64_t, std::string>> items;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (const std::optional<std::uint64_t> n = itemNumber(names[i])) {
            items.emplace_back(*n, std::move(names[i]));
            places.push_back(i);
        }
    std::sort(items.begin(), items.end());
    for (std::size_t k = 0; k < items.size(); ++k)
        names[places[k]] = std::move(items[k].second);
    return names;
}

} // namespace

std::vector<std::string> readFileList(SettingsStore& store, FileList list)
{
    store.openKey(settings::AppKey, true);
    const std::string key = fileListKey(list);
    std::vector<std::string> paths;
    if (!store.openKey(key, false))
        return paths;
    for (const std::string& name : listOrder(store, key))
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
    const std::vector<std::string> names = listOrder(store, key);
    out.storedCount = names.size();
    for (const std::string& name : names) {
        try {
            const std::optional<StoredValue> v = settings::readTextStored(store, key, name);
            out.paths.push_back(v ? listedPath(*v) : std::string());
            out.names.push_back(name);
        } catch (const AppError&) {
            out.skipped.push_back(name);
        }
    }
    return out;
}

namespace {

// A value name as the store compares names: letter case ignored.
std::string folded(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

void writeFileList(SettingsStore& store, FileList list, std::size_t storedCount,
                   const std::vector<std::string>& paths, const std::vector<std::string>& keep,
                   const std::vector<std::string>& entries)
{
    const std::string key = fileListKey(list);
    const auto failedKey = [&key] { return AppError("Failed to create key " + key); };
    if (!store.openKey(settings::AppKey, true))
        throw failedKey();
    std::set<std::string> kept;
    for (const std::string& name : keep)
        kept.insert(folded(name));
    // The removals and the writes as one change of the store, so that the
    // list is never left half written.
    StoreBatch batch;
    batch.createKey(key);
    std::set<std::string> removed;
    const auto remove = [&](const std::string& name) {
        const std::string f = folded(name);
        if (!kept.count(f) && removed.insert(f).second)
            batch.deleteValue(key, name);
    };
    // Every value read as an entry goes, whatever its name, so that the
    // rewrite never lists one twice (as "mine" and again as an item); so
    // does every entry "item<number>" the key holds now, whatever the gaps,
    // and "item1" to "item<storedCount>" as read before.
    for (const std::string& name : entries)
        remove(name);
    for (const std::string& name : store.valueNames(key))
        if (itemNumber(name))
            remove(name);
    for (std::size_t i = 1; i <= storedCount; ++i)
        remove("item" + std::to_string(i));
    std::size_t number = 0;
    for (const std::string& path : paths) {
        std::string name;
        do
            name = "item" + std::to_string(++number);
        while (kept.count(name));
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
