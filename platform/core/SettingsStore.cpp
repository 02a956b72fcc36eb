#include "platform/core/SettingsStore.h"

#include "platform/core/KeyPath.h"

namespace zor {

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
