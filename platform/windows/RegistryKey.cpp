#include "platform/windows/RegistryKey.h"

#include "platform/core/Utf16.h"

#include <utility>

namespace zor::winreg {

std::wstring wide(std::string_view utf8)
{
    const std::string bytes = utf16::fromUtf8(utf8);
    std::wstring out(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i])
                                      | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return out;
}

std::string narrow(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return utf16::toUtf8(bytes).value_or(std::string());
}

std::wstring joined(const std::vector<std::string>& parts)
{
    std::wstring out;
    for (const std::string& part : parts) {
        if (!out.empty())
            out += L'\\';
        out += wide(part);
    }
    return out;
}

Key::~Key()
{
    if (handle_)
        RegCloseKey(handle_);
}

Key& Key::operator=(Key&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            RegCloseKey(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

std::optional<Key> Key::open(const std::vector<std::string>& parts, bool create, bool* created)
{
    if (created)
        *created = false;
    if (parts.empty())
        return Key(nullptr);
    const std::wstring path = joined(parts);
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS)
        return Key(h);
    if (!create)
        return std::nullopt;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &h, &disposition)
        != ERROR_SUCCESS)
        return std::nullopt;
    if (created)
        *created = disposition == REG_CREATED_NEW_KEY;
    return Key(h);
}

std::vector<std::wstring> Key::valueNames() const
{
    std::vector<std::wstring> names;
    std::wstring buffer(MaxValueName + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS status = RegEnumValueW(get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break; // ERROR_NO_MORE_ITEMS, or the key went away meanwhile
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

std::optional<RawValue> Key::value(const std::wstring& name) const
{
    RawValue v;
    DWORD size = 0;
    if (RegQueryValueExW(get(), name.c_str(), nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two questions: ask again with its new size.
    for (;;) {
        v.bytes.resize(size);
        DWORD got = size;
        const LSTATUS status =
            RegQueryValueExW(get(), name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(v.bytes.data()), &got);
        if (status == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        v.bytes.resize(got);
        return v;
    }
}

bool Key::set(const std::wstring& name, DWORD type, const std::string& bytes) const
{
    return RegSetValueExW(get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()))
           == ERROR_SUCCESS;
}

bool Key::remove(const std::wstring& name) const
{
    const LSTATUS status = RegDeleteValueW(get(), name.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool missing(const std::vector<std::string>& parts)
{
    if (parts.empty())
        return false;
    HKEY h = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, joined(parts).c_str(), 0, KEY_QUERY_VALUE, &h);
    if (status == ERROR_SUCCESS)
        RegCloseKey(h);
    return status == ERROR_FILE_NOT_FOUND;
}

void removeIfEmpty(const std::vector<std::string>& parts)
{
    if (parts.empty())
        return;
    const std::optional<Key> key = Key::open(parts, false);
    if (!key)
        return;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key->get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr)
            != ERROR_SUCCESS
        || subkeys != 0 || values != 0)
        return;
    RegDeleteKeyW(HKEY_CURRENT_USER, joined(parts).c_str());
}

} // namespace zor::winreg
