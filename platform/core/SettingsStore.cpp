#include "platform/core/SettingsStore.h"

#include "platform/core/Cp1251.h"
#include "platform/core/KeyPath.h"
#include "platform/core/Utf8.h"

#include <utility>

namespace zor {

StoredValue textValue(std::string bytes, ValueType type)
{
    StoredValue v;
    v.type = type;
    if (utf8::valid(bytes)) {
        v.data = std::move(bytes);
    } else {
        v.data = cp1251::toUtf8(bytes);
        v.bytes = std::move(bytes);
    }
    return v;
}

StoreBatch& StoreBatch::createKey(std::string path)
{
    edits_.push_back({Op::CreateKey, std::move(path), {}, {}});
    return *this;
}

StoreBatch& StoreBatch::deleteValue(std::string path, std::string name)
{
    edits_.push_back({Op::DeleteValue, std::move(path), std::move(name), {}});
    return *this;
}

StoreBatch& StoreBatch::setText(std::string path, std::string name, std::string text)
{
    edits_.push_back({Op::SetText, std::move(path), std::move(name), std::move(text)});
    return *this;
}

StoreBatch& StoreBatch::setBytes(std::string path, std::string name, std::string bytes)
{
    edits_.push_back({Op::SetBytes, std::move(path), std::move(name), std::move(bytes)});
    return *this;
}

std::string StoreSession::resolve(const std::string& path) const
{
    const bool absolute = !path.empty() && path.front() == '\\';
    std::string full = absolute ? path : current_ + '\\' + path;
    full = keypath::normal(full);
    // The root itself is "\", so that an opened root still counts as an open key.
    return full.empty() ? std::string(1, '\\') : full;
}

bool StoreSession::openKey(const std::string& path, bool create)
{
    std::string full = resolve(path);
    if (!store_.openKey(full, create))
        return false;
    current_ = std::move(full);
    return true;
}

} // namespace zor
