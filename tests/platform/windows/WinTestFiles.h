#pragma once
// Test helpers for the Windows file tests: a new folder below the temporary
// folder, removed afterwards, and whole-file access by wide paths.

#include "platform/windows/WinHandle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace zor::test {

class WinTempDir {
public:
    WinTempDir()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (unsigned n = ::GetTickCount() ^ ::GetCurrentProcessId();; ++n) {
            path_ = base / ("zor-win-" + std::to_string(n));
            if (::CreateDirectoryW(path_.c_str(), nullptr))
                return;
        }
    }
    ~WinTempDir()
    {
        // Attributes that would keep a file from being removed go first.
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(path_, ec);
    }
    WinTempDir(const WinTempDir&) = delete;
    WinTempDir& operator=(const WinTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

inline std::string contentOf(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void putFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline DWORD attributesOf(const std::filesystem::path& p)
{
    return ::GetFileAttributesW(p.c_str());
}

// The file's index on its volume, the same for every hard link of it.
inline unsigned long long fileIndexOf(const std::filesystem::path& p)
{
    const WinHandle h(::CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.ok() || !::GetFileInformationByHandle(h.get(), &info))
        return 0;
    return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

} // namespace zor::test

namespace zor::test {

// The names in a folder, sorted.
inline std::vector<std::string> listDir(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zor::test
