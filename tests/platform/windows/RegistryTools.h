#pragma once
// For the registry tests: the raw registry through the system's own calls,
// and Wine's registry tools (reg.exe, regedit.exe) run as child processes in
// the same prefix, so that they see the registry the store writes.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zor::test {

// What a tool printed and how it ended.
struct ToolRun {
    DWORD exitCode = ~DWORD{0};
    std::string output; // its standard output, from the console code page to UTF-8
};

// Runs the command line and waits for it, at most a minute.
ToolRun runTool(const std::wstring& commandLine);

// HKEY_CURRENT_USER\Software\Brisvale, with everything below it, is gone.
void removeVendorKey();

// A value as the registry holds it, read through the wide call.
struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text; // the data as UTF-16 code units (for the text types)
    std::string bytes; // the data as it stands
};
std::optional<RawValue> rawValue(const std::wstring& key, const std::wstring& name);

// Writes a value straight into the registry, the key made when missing.
void putRaw(const std::wstring& key, const std::wstring& name, DWORD type, const std::string& bytes);
// Writes a text through the code-page call: the bytes as the ANSI code page reads them.
void putAnsiText(const std::wstring& key, const std::string& name, const std::string& bytes);

bool keyExists(const std::wstring& key);

// UTF-8 text as UTF-16 through the system's own conversion, apart from the
// program's.
std::wstring wideOf(const std::string& utf8);

// UTF-8 text in Windows-1251, through the system's conversion.
std::string windows1251(const std::string& utf8);

// A file's UTF-16LE text (after its byte-order mark) as UTF-8.
std::string utf16FileText(const std::filesystem::path& file);

} // namespace zor::test
