#pragma once
// A settings store in memory for tests, with failures to order.

#include "platform/core/SettingsStore.h"

#include <set>
#include <string>
#include <vector>

namespace zor::fakes {

class MemoryStore final : public SettingsStore {
public:
    bool openKey(const std::string& path, bool create) override;
    std::vector<std::string> valueNames(const std::string& path) override;
    std::optional<StoredValue> value(const std::string& path, const std::string& name) override;
    bool setText(const std::string& path, const std::string& name, const std::string& text) override;
    void deleteValue(const std::string& path, const std::string& name) override;
    // The edits one by one, as the single operations make them (logged so,
    // after a line "batch <number of edits>"; a key made is logged "create
    // <path>"); on the first that fails the store goes back to what it was.
    BatchResult apply(const StoreBatch& batch) override;

    // Test set-up: store any value (any type), creating the key.
    void put(const std::string& path, const std::string& name, StoredValue value);
    void putText(const std::string& path, const std::string& name, const std::string& text);
    bool hasKey(const std::string& path) const;
    // All key paths in the order they were created, as absolute paths.
    std::vector<std::string> keys() const;

    // Failures: creating this key (absolute path) fails; writing this value name fails.
    void failCreateKey(const std::string& path) { failKeys_.insert(normal(path)); }
    void failSetValue(const std::string& name) { failValues_.insert(lower(name)); }
    // Forgets every failure ordered.
    void failNothing()
    {
        failKeys_.clear();
        failValues_.clear();
    }

    // Every call, for tests of order: "open <path> create|nocreate", "set <path> <name>=<text>", "delete <path>
    // <name>".
    std::vector<std::string> log;
    int writes = 0;  // successful creations of keys, value writes and removals of values
    int batches = 0; // batches applied whole

private:
    struct Key {
        std::string path;
        std::vector<std::pair<std::string, StoredValue>> values;
    };
    Key* find(const std::string& path);
    const Key* find(const std::string& path) const;
    // Finds or makes the key and its missing parents; nothing when a failure was ordered
    // (set-up ignores the failures and is not counted).
    Key* create(const std::string& path, bool setUp = false);
    bool store(const std::string& path, const std::string& name, StoredValue value);
    static std::string normal(const std::string& path);
    static std::string lower(const std::string& s);

    std::vector<Key> keys_;
    std::set<std::string> failKeys_;
    std::set<std::string> failValues_;
};

} // namespace zor::fakes
