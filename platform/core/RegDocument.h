#pragma once
// A settings file in the registry export layout, parsed (platform/core/RegLayout.h):
// its lines as they stand, and an index of the keys and values they make when
// read as an import would read them (sections open keys, removals drop keys
// and values, a value set again keeps its place).
//
// The edits change only the lines of what they write: comments, blank lines,
// values of types the program does not use and lines that are not understood
// stay as they were. Each edit keeps the index as a parse of the edited lines
// would build it, so that the next edit of a batch finds the values where
// they now are.

#include "platform/core/RegLayout.h"
#include "platform/core/SettingsStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zor {

class RegDocument {
public:
    // An empty document: no lines, only the root key.
    RegDocument();
    // The index points into the lines: a move keeps it valid, a copy would not.
    RegDocument(const RegDocument&) = delete;
    RegDocument& operator=(const RegDocument&) = delete;
    RegDocument(RegDocument&&) = default;
    RegDocument& operator=(RegDocument&&) = default;

    // The document of a file's bytes; nothing for bytes that are no text.
    static std::optional<RegDocument> fromBytes(const std::string& bytes);

    // The path below the root of a key path split into its components.
    static std::string belowRoot(const std::vector<std::string>& parts);
    // Whether the layout can hold these key names.
    static bool writable(const std::vector<std::string>& parts);
    // Whether the layout can hold what the edit writes; nothing is looked up.
    static bool holdable(const StoreBatch::Edit& edit, const std::vector<std::string>& parts);

    // Lookups by the path below the root (see belowRoot).
    bool hasKey(const std::string& below) const;
    std::vector<std::string> valueNames(const std::string& below) const;
    const StoredValue* value(const std::string& below, const std::string& name) const;

    // The lines not of the layout, and values before any section: line number and text.
    const std::vector<std::pair<std::size_t, std::string>>& illegalLines() const { return illegal_; }
    // Text came before the header line, or there is none.
    bool headerMissing() const { return form_.headerMissing; }

    // The edits; true when they changed a line.
    bool createKey(const std::vector<std::string>& parts);
    // A text value; bytes: the text is the data's bytes as they stand, compared as such.
    bool setText(const std::vector<std::string>& parts, const std::string& name, const std::string& text, bool bytes);
    bool deleteValue(const std::vector<std::string>& parts, const std::string& name);

    // The batch's edits in order (parts: each edit's key path split). Which
    // edits changed something: the first other than a removal, and the first removal.
    struct BatchChanges {
        std::optional<std::size_t> firstChange;
        std::optional<std::size_t> firstRemoval;
        bool any() const { return firstChange || firstRemoval; }
    };
    BatchChanges apply(const StoreBatch& batch, const std::vector<std::vector<std::string>>& parts);

    // The bytes of the file, with the header line put in front when it had none.
    std::string bytesToWrite();

private:
    using LineIt = reglayout::Lines::iterator;

    // One value of a key: the line that gives its data, and every line that
    // set it since it was last made.
    struct Slot {
        std::string name;
        LineIt def;
        std::vector<LineIt> defs;
        bool live = true;
    };

    struct KeyState {
        std::string spelling;    // the path below the root, as first spelt
        bool hasSection = false; // a section of its own after its last removal
        LineIt blockEnd{};       // the last line of its last section's block, where a new value goes after
        std::vector<Slot> slots; // in the order the values were made
        std::unordered_map<std::string, std::size_t> byName;

        Slot* find(const std::string& name);
        const Slot* find(const std::string& name) const;
    };

    KeyState* find(const std::string& below);
    const KeyState* find(const std::string& below) const;
    KeyState& make(const std::string& below);
    void removeTree(const std::string& below);
    void index();
    LineIt placeFor(const std::vector<std::string>& parts);

    reglayout::Lines lines_;
    reglayout::Form form_;
    std::unordered_map<std::string, KeyState> keys_; // by lower-case path below the root
    std::vector<std::pair<std::size_t, std::string>> illegal_;
};

} // namespace zor
