#include "platform/windows/RunKeyAutostart.h"

#include "platform/core/KeyPath.h"
#include "platform/core/Process.h"
#include "platform/core/StoreLayout.h"
#include "platform/windows/RegistryKey.h"

#include <memory>

namespace zor {

namespace {

const std::vector<std::string>& runKey()
{
    static const std::vector<std::string> parts =
        keypath::split("\\Software\\Microsoft\\Windows\\CurrentVersion\\" + settings::RunSubkey);
    return parts;
}

const std::wstring& valueName()
{
    static const std::wstring name = winreg::wide(settings::AutostartValueName);
    return name;
}

std::wstring_view trimmed(std::wstring_view s)
{
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t'))
        s.remove_suffix(1);
    return s;
}

// Paths name the same file when they are equal ignoring letter case, as the
// file system compares them.
bool samePath(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
           == CSTR_EQUAL;
}

} // namespace

RunKeyAutostart::RunKeyAutostart(std::filesystem::path executable) : executable_(std::move(executable)) {}

bool RunKeyAutostart::isEnabled()
{
    const std::optional<winreg::Key> key = winreg::Key::open(runKey(), false);
    if (!key)
        return false;
    std::optional<winreg::RawValue> raw = key->value(valueName());
    if (!raw || (raw->type != REG_SZ && raw->type != REG_EXPAND_SZ))
        return false;
    std::wstring text(raw->bytes.size() / 2, L'\0');
    raw->bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * 2);
    text.erase(std::min(text.size(), text.find(L'\0')));
    return !executable_.empty() && samePath(programOf(text), executable_.wstring());
}

bool RunKeyAutostart::prepare()
{
    return winreg::Key::open(runKey(), true).has_value();
}

bool RunKeyAutostart::enable(const std::filesystem::path& executable)
{
    const std::optional<winreg::Key> key = winreg::Key::open(runKey(), true);
    if (!key)
        return false;
    const std::wstring text = commandFor(executable);
    const std::string bytes(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
    return key->set(valueName(), REG_SZ, bytes);
}

void RunKeyAutostart::disable()
{
    if (const std::optional<winreg::Key> key = winreg::Key::open(runKey(), false))
        key->remove(valueName());
}

std::wstring RunKeyAutostart::commandFor(const std::filesystem::path& executable)
{
    return L'"' + executable.wstring() + L'"';
}

std::wstring RunKeyAutostart::programOf(std::wstring_view command)
{
    command = trimmed(command);
    if (command.empty() || command.front() != L'"')
        return std::wstring(command);
    command.remove_prefix(1);
    return std::wstring(command.substr(0, command.find(L'"')));
}

std::unique_ptr<Autostart> makeAutostart()
{
    return std::make_unique<RunKeyAutostart>(executablePath());
}

} // namespace zor
