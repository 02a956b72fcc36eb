#include "platform/windows/LinkTarget.h"

#include "platform/windows/FileHandles.h"

#include <cstring>
#include <string>
#include <vector>
#include <winioctl.h>

namespace zor {

namespace fs = std::filesystem;

namespace {

// The layout of a link's reparse data (the system's headers for drivers
// declare it; the ones for programs do not).
struct LinkReparseData {
    ULONG tag;
    USHORT dataLength;
    USHORT reserved;
    USHORT substituteOffset;
    USHORT substituteLength;
    USHORT printOffset;
    USHORT printLength;
};
constexpr ULONG SymlinkFlagRelative = 1;

std::wstring withoutLongPrefix(std::wstring p)
{
    if (p.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + p.substr(8);
    if (p.starts_with(L"\\\\?\\") || p.starts_with(L"\\??\\"))
        return p.substr(4);
    return p;
}

// The target the link states, whether or not it is there.
fs::path statedTarget(const fs::path& link)
{
    const WinHandle h = openPath(link, FILE_READ_ATTRIBUTES, false);
    if (!h.ok())
        return {};
    std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!::DeviceIoControl(h.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &got, nullptr)
        || got < sizeof(LinkReparseData))
        return {};
    LinkReparseData head{};
    std::memcpy(&head, buffer.data(), sizeof head);
    // A symbolic link has a flags word before its names; a junction has none.
    std::size_t names = sizeof head;
    bool relative = false;
    if (head.tag == IO_REPARSE_TAG_SYMLINK) {
        ULONG flags = 0;
        std::memcpy(&flags, buffer.data() + names, sizeof flags);
        relative = flags & SymlinkFlagRelative;
        names += sizeof flags;
    } else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT) {
        return {};
    }
    const std::size_t at = names + head.substituteOffset;
    if (at + head.substituteLength > got)
        return {};
    std::wstring target(head.substituteLength / sizeof(wchar_t), L'\0');
    std::memcpy(target.data(), buffer.data() + at, head.substituteLength);
    const fs::path stated = withoutLongPrefix(target);
    return relative ? (link.parent_path() / stated).lexically_normal() : stated;
}

} // namespace

fs::path linkTarget(const fs::path& link)
{
    const WinHandle h = openPath(link, FILE_READ_ATTRIBUTES, true);
    if (h.ok()) {
        std::wstring final(MAX_PATH, L'\0');
        DWORD n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
        if (n >= final.size()) {
            final.resize(n + 1);
            n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
        }
        if (n > 0 && n < final.size()) {
            final.resize(n);
            return fs::path(withoutLongPrefix(final));
        }
    }
    fs::path stated = statedTarget(link);
    return stated.empty() ? link : stated;
}

} // namespace zor
