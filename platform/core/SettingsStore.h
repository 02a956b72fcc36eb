#pragma once
// The per-user settings store: keys below the current user's root, each with
// values in the order they were written. Key paths are absolute from the
// root, components separated by '\' ("\Software\Brisvale\Quillon"); a leading
// '\' is optional. Key names compare ignoring ASCII letter case, value names
// too, as the registry does. Texts are UTF-8; a text the store holds in other
// bytes reads as Windows-1251 and keeps those bytes beside it.
//
// Every failure is reported by the result; a store that cannot be read reads
// as empty.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zor {

enum class ValueType {
    Text,           // REG_SZ
    ExpandText,     // REG_EXPAND_SZ, never expanded by the program
    WholeNumber,    // REG_DWORD
    Binary,         // REG_BINARY
    Other,          // any other registry type (multi-text, 64-bit number, none...), kept as raw bytes
};

struct StoredValue {
    ValueType type = ValueType::Text;
    std::string data;        // the text for the text types; raw bytes otherwise
    std::uint32_t number = 0; // for WholeNumber
    std::uint32_t rawType = 0; // the registry's type number, for Other
    // For a text held in bytes that are not UTF-8 (a file name in another
    // encoding, a file written by hand): those bytes as they stand; data then
    // holds them read as Windows-1251.
    std::optional<std::string> bytes = std::nullopt;
};

// A text value of these bytes: UTF-8 as it stands; other bytes are read as
// Windows-1251 and kept in bytes.
StoredValue textValue(std::string bytes, ValueType type = ValueType::Text);

// A text value's bytes as the store holds them.
inline const std::string& storedBytes(const StoredValue& v) { return v.bytes ? *v.bytes : v.data; }

// Edits made together, in order, as one change of the store: all or none.
// Each edit sees the store as the edits before it left it.
class StoreBatch {
public:
    enum class Op { CreateKey, DeleteValue, SetText, SetBytes };
    struct Edit {
        Op op;
        std::string path;
        std::string name;
        std::string text;
    };

    // As SettingsStore::createKey.
    StoreBatch& createKey(std::string path);
    // As SettingsStore::deleteValue.
    StoreBatch& deleteValue(std::string path, std::string name);
    // As SettingsStore::setText: the text is UTF-8.
    StoreBatch& setText(std::string path, std::string name, std::string text);
    // A text value whose data are these bytes as they stand, UTF-8 or not, so
    // that bytes read from StoredValue::bytes go back unchanged.
    StoreBatch& setBytes(std::string path, std::string name, std::string bytes);

    const std::vector<Edit>& edits() const { return edits_; }
    bool empty() const { return edits_.empty(); }

private:
    std::vector<Edit> edits_;
};

// What applying a batch did: nothing failed, or the edit it failed at.
struct BatchResult {
    std::optional<std::size_t> failedAt; // an index into the batch's edits
    bool ok() const { return !failedAt; }
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens a key, creating it (and its parents) when create is true.
    // False when the key is missing (create false) or cannot be created.
    // A store may keep a key so created to itself until a value is written
    // under it; then only createKey puts it in the store for good.
    virtual bool openKey(const std::string& path, bool create) = 0;

    // Makes the key (and its parents) exist in the store even without values.
    virtual bool createKey(const std::string& path) { return openKey(path, true); }

    // The names of the key's values in stored order; empty for a missing key.
    virtual std::vector<std::string> valueNames(const std::string& path) = 0;

    // One value; nothing when the key or the value is missing.
    virtual std::optional<StoredValue> value(const std::string& path, const std::string& name) = 0;

    // Writes a text value, creating the key when missing; a new value goes
    // after the key's others, an existing one keeps its place.
    virtual bool setText(const std::string& path, const std::string& name, const std::string& text) = 0;

    // Removes a value; a missing key or value is no error.
    virtual void deleteValue(const std::string& path, const std::string& name) = 0;

    // Makes every edit of the batch as one change, or none of them. An edit
    // the store refuses (a name it cannot hold, a key it may not create)
    // fails the batch at that edit. When the store itself cannot be written
    // the batch fails where the edits made one by one would have failed
    // first: at the first edit other than a removal that changed something,
    // or, when only removals did, at the first of those.
    virtual BatchResult apply(const StoreBatch& batch) = 0;
};

// A registry-style session over a store: it remembers the key opened last, so
// that a path without a leading '\' is taken relative to it, and the
// operations without a path act on that key.
class StoreSession {
public:
    explicit StoreSession(SettingsStore& store) : store_(store) {}

    // Opens the key; on success it becomes the current key.
    bool openKey(const std::string& path, bool create);
    // Forgets the current key; relative paths are then taken from the root.
    void closeKey() { current_.clear(); }
    bool hasCurrentKey() const { return !current_.empty(); }
    const std::string& currentPath() const { return current_; }

    std::vector<std::string> valueNames() { return store_.valueNames(current_); }
    std::size_t valueCount() { return valueNames().size(); }
    std::optional<StoredValue> value(const std::string& name) { return store_.value(current_, name); }
    bool setText(const std::string& name, const std::string& text) { return store_.setText(current_, name, text); }
    void deleteValue(const std::string& name) { store_.deleteValue(current_, name); }

    // The absolute path that a path given to openKey names now.
    std::string resolve(const std::string& path) const;

private:
    SettingsStore& store_;
    std::string current_; // absolute, without a trailing '\'; empty when none is open
};

} // namespace zor
