#include "tests/platform/windows/RegistryTools.h"

#include "platform/core/Utf16.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace zor::test {

ToolRun runTool(const std::wstring& commandLine)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        throw std::runtime_error("no pipe");
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    const BOOL started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    ToolRun run;
    if (!started) {
        CloseHandle(readEnd);
        throw std::runtime_error("the tool did not start");
    }
    // Read on a thread of its own, so that a tool that fills the pipe goes on.
    std::thread reader([&] {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
            run.output.append(chunk, got);
    });
    const DWORD waited = WaitForSingleObject(pi.hProcess, 60'000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, INFINITE);
    reader.join();
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    // The tools write to a pipe in the console's (OEM) code page.
    if (!run.output.empty()) {
        std::wstring text(run.output.size(), L'\0');
        text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_OEMCP, 0, run.output.data(),
                                                                 static_cast<int>(run.output.size()), text.data(),
                                                                 static_cast<int>(text.size()))));
        std::string utf16(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        run.output = utf16::toUtf8(utf16).value_or(std::string());
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(readEnd);
    return run;
}

void removeVendorKey()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brisvale");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Brisvale");
}

std::optional<RawValue> rawValue(const std::wstring& key, const std::wstring& name)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue v;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(h, name.c_str(), nullptr, &v.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        v.bytes.resize(size);
        status = RegQueryValueExW(h, name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(v.bytes.data()), &size);
        v.bytes.resize(size);
    }
    RegCloseKey(h);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    v.text.assign(v.bytes.size() / 2, L'\0');
    v.bytes.copy(reinterpret_cast<char*>(v.text.data()), v.text.size() * 2);
    return v;
}

void putRaw(const std::wstring& key, const std::wstring& name, DWORD type, const std::string& bytes)
{
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("no key");
    const LSTATUS status = RegSetValueExW(h, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()));
    RegCloseKey(h);
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("no value");
}

void putAnsiText(const std::wstring& key, const std::string& name, const std::string& bytes)
{
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("no key");
    const LSTATUS status = RegSetValueExA(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.c_str()),
                                          static_cast<DWORD>(bytes.size() + 1));
    RegCloseKey(h);
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("no value");
}

bool keyExists(const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

std::wstring wideOf(const std::string& utf8)
{
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                            out.data(), static_cast<int>(out.size()))));
    return out;
}

std::string windows1251(const std::string& utf8)
{
    const std::wstring text = wideOf(utf8);
    std::string out(text.size(), '\0');
    out.resize(
        static_cast<std::size_t>(WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                                     static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

std::string utf16FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        bytes.erase(0, 2);
    return utf16::toUtf8(bytes).value_or(std::string());
}

} // namespace zor::test
