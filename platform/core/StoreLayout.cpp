#include "platform/core/StoreLayout.h"

#include "platform/core/AppError.h"

namespace zor::settings {

std::optional<std::string> readTextValue(SettingsStore& store, const std::string& key, const std::string& name)
{
    const std::optional<StoredValue> v = store.value(key, name);
    if (!v)
        return std::nullopt;
    if (v->type != ValueType::Text && v->type != ValueType::ExpandText)
        throw AppError("Invalid data type for '" + name + "'");
    // The registry keeps the terminating zero with the text; anything after it is not text.
    return v->data.substr(0, v->data.find('\0'));
}

} // namespace zor::settings
