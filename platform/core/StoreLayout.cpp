#include "platform/core/StoreLayout.h"

#include "platform/core/AppError.h"

#include <algorithm>

namespace zor::settings {

std::optional<StoredValue> readTextStored(SettingsStore& store, const std::string& key, const std::string& name)
{
    std::optional<StoredValue> v = store.value(key, name);
    if (!v)
        return std::nullopt;
    if (v->type != ValueType::Text && v->type != ValueType::ExpandText)
        throw AppError("Invalid data type for '" + name + "'");
    // The registry keeps the terminating zero with the text; anything after it is not text.
    const auto cut = [](std::string& s) { s.erase(std::min(s.size(), s.find('\0'))); };
    cut(v->data);
    if (v->bytes)
        cut(*v->bytes);
    return v;
}

std::optional<std::string> readTextValue(SettingsStore& store, const std::string& key, const std::string& name)
{
    std::optional<StoredValue> v = readTextStored(store, key, name);
    if (!v)
        return std::nullopt;
    return std::move(v->data);
}

} // namespace zor::settings
