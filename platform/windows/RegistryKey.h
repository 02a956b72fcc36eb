#pragma once
// The current user's registry through the wide calls: a key handle that
// closes itself, and the conversions between the store's UTF-8 texts and
// the registry's UTF-16.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::winreg {

// UTF-8 text as UTF-16; a lone surrogate's three-byte form gives its code
// unit back, any other byte that is not UTF-8 is read as Windows-1251.
std::wstring wide(std::string_view utf8);
// UTF-16 as UTF-8, a lone surrogate in its three-byte form.
std::string narrow(std::wstring_view text);

// The longest key name and value name the registry takes, in UTF-16 units.
inline constexpr std::size_t MaxKeyName = 255;
inline constexpr std::size_t MaxValueName = 16383;

// One value as the registry holds it.
struct RawValue {
    DWORD type = REG_NONE;
    std::string bytes;
};

class Key {
public:
    Key() = default;
    ~Key();
    Key(Key&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Key& operator=(Key&& other) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // The key at these components below HKEY_CURRENT_USER, with full access:
    // opened when it exists, or created (with its parents) when create is
    // true. created tells whether the call made it.
    static std::optional<Key> open(const std::vector<std::string>& parts, bool create, bool* created = nullptr);

    std::vector<std::wstring> valueNames() const;
    std::optional<RawValue> value(const std::wstring& name) const;
    bool set(const std::wstring& name, DWORD type, const std::string& bytes) const;
    // True when the value is gone, also when it was never there.
    bool remove(const std::wstring& name) const;

    // HKEY_CURRENT_USER itself is never closed.
    HKEY get() const { return handle_ ? handle_ : HKEY_CURRENT_USER; }

private:
    explicit Key(HKEY handle) : handle_(handle) {}

    HKEY handle_ = nullptr; // an opened key; none for the root
};

// The components of a path as the registry joins them, '\' between.
std::wstring joined(const std::vector<std::string>& parts);

// Whether the registry says there is no key at these components (a key it
// will not open counts as there).
bool missing(const std::vector<std::string>& parts);

// Removes the key at these components, only when it has no values and no subkeys.
void removeIfEmpty(const std::vector<std::string>& parts);

} // namespace zor::winreg
