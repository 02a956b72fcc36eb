#pragma once
// A settings file in the registry export layout, parsed (settings/file/RegLayout.h):
// its lines as they stand, and an index of the keys and values they make when
// read as an import would read them (sections open keys, removals drop keys
// and values, a value set again keeps its place).
//
// The edits change only the lines of what they write: comments, blank lines,
// values of types the program does not use and lines that are not understood
// stay as they were. Each edit keeps the index as a parse of the edited lines
// would build it, so that the next edit of a batch finds the values where
// they now are.

#include "platform/core/SettingsStore.h"
#include "settings/file/RegLayout.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zor::settings {

class RegDocument {
public:
    // An empty document: no lines, only the root key.
    RegDocument();
    // The index points into the lines: a move keeps it valid, a copy would not.
    RegDocument(const RegDocument&) = delete;
    RegDocument& operator=(const RegDocument&) = delete;
    RegDocument(RegDocument&&) = default;
    RegDocument& operator=(RegDocument&&) = default;

    // Why a file's bytes give no document.
    struct Refusal {
        enum class Kind {
            NotText, // not text of an accepted form
            TooDeep, // a key nested deeper than reglayout::MaxKeyDepth
        };
        Kind kind = Kind::NotText;
        std::size_t line = 0; // TooDeep: the line that names that key, from 1
    };
    // The document of a file's bytes; nothing, and why when refusal is given,
    // for bytes that are no text or nest a key too deep.
    static std::optional<RegDocument> fromBytes(const std::string& bytes, Refusal* refusal = nullptr);

    // The path below the root of a key path split into its components.
    static std::string belowRoot(const std::vector<std::string>& parts);
    // Whether the layout can hold these key names, and no deeper than a file may nest them.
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
    // A REGEDIT4 file, whose text is Windows-1251. An edit that writes a
    // character the code page lacks first makes it a version-5 file in
    // UTF-16LE (reglayout::version5).
    bool eightBit() const { return form_.eightBit; }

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

    // One key of the tree the sections make. Keys are found by walking from
    // the root one component at a time, so that each costs only its own name
    // however deep it lies.
    struct KeyState {
        std::string spelling;                                // its own component as first spelt; "" for the root
        std::unordered_map<std::string, KeyState*> children; // by lower-case component
        bool hasSection = false;                             // a section of its own after its last removal
        LineIt blockEnd{};       // the last line of its last section's block, where a new value goes after
        std::vector<Slot> slots; // in the order the values were made
        std::unordered_map<std::string, std::size_t> byName;

        Slot* find(const std::string& name);
        const Slot* find(const std::string& name) const;
    };

    KeyState* find(const std::vector<std::string>& parts);
    const KeyState* find(const std::vector<std::string>& parts) const;
    // The key with its missing parents; new components keep the given spelling.
    KeyState& make(const std::vector<std::string>& parts);
    KeyState& child(KeyState& parent, const std::string& name);
    void removeTree(const std::vector<std::string>& parts);
    void index();
    LineIt placeFor(const std::vector<std::string>& parts);
    // The key's path as a new section would spell it: existing components as the file has them.
    std::string spelledPath(const std::vector<std::string>& parts) const;
    // Makes a REGEDIT4 document a version-5 one when it cannot hold what an
    // edit writes: the key's path for a new section, a new value's name, the text.
    void makeRoomFor(const std::vector<std::string>& parts, const std::string* name, const std::string* text);

    reglayout::Lines lines_;
    reglayout::Form form_;
    std::deque<KeyState> keys_; // every key made, removed ones too: a deque keeps their addresses
    KeyState* root_ = nullptr;
    std::vector<std::pair<std::size_t, std::string>> illegal_;
};

} // namespace zor::settings
