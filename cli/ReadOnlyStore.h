#pragma once
// A settings store seen through a window that only reads: every write is
// refused before it reaches the store, so the command can never change the
// settings file, whatever the code it calls tries.

#include "platform/core/SettingsStore.h"

namespace zor::list {

class ReadOnlyStore final : public SettingsStore {
public:
    explicit ReadOnlyStore(SettingsStore& store) : store_(store) {}

    bool openKey(const std::string& path, bool) override { return store_.openKey(path, false); }
    bool createKey(const std::string& path) override { return store_.openKey(path, false); }
    std::vector<std::string> valueNames(const std::string& path) override { return store_.valueNames(path); }
    std::optional<StoredValue> value(const std::string& path, const std::string& name) override
    {
        return store_.value(path, name);
    }
    bool setText(const std::string&, const std::string&, const std::string&) override { return false; }
    void deleteValue(const std::string&, const std::string&) override {}
    BatchResult apply(const StoreBatch& batch) override
    {
        return {batch.empty() ? std::nullopt : std::optional<std::size_t>(0)};
    }

private:
    SettingsStore& store_;
};

} // namespace zor::list
