// Reading the user's files on Windows: their identity and the reader that
// never waits on what is not a file on a disk.
#include "platform/core/TextFile.h"

#include "platform/windows/FileHandles.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>

namespace zor {

FileIdentity identifyFile(const std::filesystem::path& path, PathKind& kind)
{
    // Attributes alone: no data access, so no other program's sharing mode
    // refuses it and nothing of the file is read.
    const WinHandle h = openPath(path, FILE_READ_ATTRIBUTES, true);
    if (!h.ok()) {
        const DWORD error = ::GetLastError();
        kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
                       || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME
                   ? PathKind::Nothing
                   : PathKind::Other;
        return {};
    }
    HandleFacts facts;
    if (!factsOf(h.get(), facts) || !facts.identity.exists) {
        kind = PathKind::Other;
        return {};
    }
    kind = PathKind::RegularFile;
    return facts.identity;
}

FileIdentity identifyFile(const std::filesystem::path& path)
{
    PathKind kind = PathKind::Nothing;
    return identifyFile(path, kind);
}

bool isWritableFile(const std::filesystem::path& path)
{
    const WinHandle attributes = openPath(path, FILE_READ_ATTRIBUTES, true);
    HandleFacts facts;
    if (!attributes.ok() || !factsOf(attributes.get(), facts) || !facts.identity.exists
        || (facts.attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // Opening for writing changes nothing; a file another program holds
    // without sharing it is still one this user may write.
    const WinHandle probe = openPath(path, GENERIC_WRITE, true);
    return probe.ok() || ::GetLastError() == ERROR_SHARING_VIOLATION;
}

RegularFileReader::RegularFileReader(const std::filesystem::path& path)
{
    WinHandle h = openPath(path, GENERIC_READ, true);
    HandleFacts facts;
    if (!h.ok() || !factsOf(h.get(), facts) || !facts.identity.exists)
        return;
    // The descriptor owns the handle from here on and closes it.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return;
    h.release();
    fd_ = fd;
    size_ = facts.identity.size;
    identity_ = facts.identity;
}

RegularFileReader::~RegularFileReader()
{
    if (fd_ >= 0)
        ::_close(fd_);
}

std::ptrdiff_t RegularFileReader::read(char* buffer, std::size_t n)
{
    if (fd_ < 0)
        return -1;
    const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    if (!::ReadFile(h, buffer, asked, &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

} // namespace zor
