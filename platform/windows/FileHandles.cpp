#include "platform/windows/FileHandles.h"

#include <algorithm>
#include <string>

namespace zor {

namespace {

// FILETIME counts 100 ns from 1601; the identity counts nanoseconds from 1970.
constexpr std::int64_t UnixEpochTicks = 116444736000000000LL;

std::int64_t nanosecondsOf(LARGE_INTEGER ticks)
{
    return (ticks.QuadPart - UnixEpochTicks) * 100;
}

std::int64_t nanosecondsOf(FILETIME t)
{
    LARGE_INTEGER ticks;
    ticks.LowPart = t.dwLowDateTime;
    ticks.HighPart = static_cast<LONG>(t.dwHighDateTime);
    return nanosecondsOf(ticks);
}

} // namespace

bool isDevicePath(const std::filesystem::path& path)
{
    const std::wstring text = path.native();
    const auto startsWith = [&](std::wstring_view prefix) {
        if (text.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const wchar_t a = text[i] == L'/' ? L'\\' : text[i];
            if (towlower(a) != towlower(prefix[i]))
                return false;
        }
        return true;
    };
    return startsWith(L"\\\\.\\") || startsWith(L"\\\\?\\globalroot");
}

WinHandle openPath(const std::filesystem::path& path, DWORD access, bool followLinks)
{
    if (path.empty() || isDevicePath(path)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return WinHandle();
    }
    // Backup semantics lets a folder be opened, so that it is told apart
    // rather than failing like a missing file.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return WinHandle(::CreateFileW(path.c_str(), access, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

bool factsOf(HANDLE h, HandleFacts& facts, const std::filesystem::path* path)
{
    facts = {};
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info))
        return false;
    facts.attributes = info.dwFileAttributes;
    facts.links = info.nNumberOfLinks;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) {
            facts.reparseTag = tag.ReparseTag;
        } else if (path) {
            // Where the handle cannot tell, the folder's listing can.
            WIN32_FIND_DATAW found{};
            const HANDLE search = ::FindFirstFileW(path->c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                ::FindClose(search);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    facts.reparseTag = found.dwReserved0;
            }
        }
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return true;
    FileIdentity& id = facts.identity;
    id.exists = true;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    id.modifiedNs = nanosecondsOf(info.ftLastWriteTime);
    // The change time moves with every change of content or attributes and
    // cannot be set back through the usual calls, as a status time.
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        id.statusChangedNs = nanosecondsOf(basic.ChangeTime);
    return true;
}

bool isNameLink(const HandleFacts& facts)
{
    return facts.reparseTag == IO_REPARSE_TAG_SYMLINK || facts.reparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

bool writeAllTo(HANDLE h, std::string_view bytes, std::size_t* written)
{
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD n = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) {
            ok = false;
            break;
        }
        done += n;
    }
    if (written)
        *written = done;
    return ok;
}

} // namespace zor
