#include "platform/core/TextFile.h"

#include "platform/core/AppError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace {

FileIdentity identityOf(const struct stat& st)
{
    FileIdentity id;
    id.exists = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.statusChangedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

} // namespace

FileIdentity identifyFile(const std::filesystem::path& path, PathKind& kind)
{
    // stat never opens the file, so a named pipe costs no wait here.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        kind = errno == ENOENT || errno == ENOTDIR ? PathKind::Nothing : PathKind::Other;
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        kind = PathKind::Other;
        return {};
    }
    kind = PathKind::RegularFile;
    return identityOf(st);
}

FileIdentity identifyFile(const std::filesystem::path& path)
{
    PathKind kind = PathKind::Nothing;
    return identifyFile(path, kind);
}

bool isWritableFile(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0
           && ::access(path.c_str(), W_OK) == 0;
}

RegularFileReader::RegularFileReader(const std::filesystem::path& path)
{
    // O_NONBLOCK: the open of a named pipe would otherwise wait for a writer,
    // and that of some devices for the device. It stays set for the reads: a
    // regular file never waits for it, and anything else is refused below.
    // O_NOCTTY: a terminal never becomes the program's controlling terminal.
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    identity_ = identityOf(st);
}

RegularFileReader::~RegularFileReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::ptrdiff_t RegularFileReader::read(char* buffer, std::size_t n)
{
    if (fd_ < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, n);
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
    }
}

ReadOutcome readRegularFileUpTo(const std::filesystem::path& path, std::string& bytes, std::uint64_t maxBytes,
                                FileIdentity* identity, bool* cutAtNul)
{
    bytes.clear();
    if (identity)
        *identity = {};
    if (cutAtNul)
        *cutAtNul = false;
    RegularFileReader file(path);
    if (!file.ok())
        return ReadOutcome::Failed;
    if (!cutAtNul && file.size() > maxBytes)
        return ReadOutcome::TooLarge;
    // The stated length is only a first guess: a sparse file states far more
    // than it holds, and a file may grow or shrink meanwhile. The buffer
    // grows with what arrives, never past the cap and one byte more (that
    // byte tells a file over the cap).
    const std::uint64_t limit = maxBytes + 1;
    constexpr std::uint64_t FirstGuessCap = std::uint64_t(1) << 20;
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(std::min({file.size() + 1, FirstGuessCap, limit})));
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) {
                bytes.clear();
                bytes.shrink_to_fit();
                return ReadOutcome::TooLarge;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(filled) * 2, limit)));
        }
        const std::ptrdiff_t n = file.read(bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            bytes.clear();
            return ReadOutcome::Failed;
        }
        if (n == 0)
            break;
        const std::size_t arrived = filled;
        filled += static_cast<std::size_t>(n);
        if (cutAtNul) {
            const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(filled);
            const auto nul = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(arrived), end, '\0');
            if (nul != end) {
                filled = static_cast<std::size_t>(nul - bytes.begin());
                *cutAtNul = true;
                break;
            }
        }
    }
    bytes.resize(filled);
    if (identity)
        *identity = file.identity();
    return ReadOutcome::Read;
}

bool readRegularFile(const std::filesystem::path& path, std::string& bytes, FileIdentity* identity)
{
    return readRegularFileUpTo(path, bytes, MaxReadBytes, identity) == ReadOutcome::Read;
}

std::string readFileBytes(const std::filesystem::path& path)
{
    std::string bytes;
    if (!readRegularFile(path, bytes))
        throw AppError("Cannot open file " + path.string());
    return bytes;
}

std::vector<std::string> loadTextLines(const std::filesystem::path& path)
{
    return splitTextLines(readFileBytes(path));
}

FileIdentity saveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return writeFileAtomically(path, joinTextLines(lines));
}

namespace {

// The file a path finally names: symbolic links followed one by one, so that
// a link to a file not yet there still names that file.
std::filesystem::path followLinks(std::filesystem::path p)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec))
            return p;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec)
            return p;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

// The permission bits a newly created file gets: 0666 less the umask. The
// umask is read from /proc so that no other thread sees it changed.
mode_t newFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view TempSuffix = ".XXXXXX";

// The name of a temporary file that a save of the file called name makes:
// ".", the name, ".", then the six letters or digits that mkstemp puts in
// place of the Xs.
bool isTempNameOf(std::string_view entry, std::string_view name)
{
    if (entry.size() != 1 + name.size() + TempSuffix.size() || entry[0] != '.' || entry.substr(1, name.size()) != name
        || entry[1 + name.size()] != '.')
        return false;
    const std::string_view tail = entry.substr(entry.size() - (TempSuffix.size() - 1));
    return std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes the temporary files that earlier saves of the file called name
// left in dir when they were killed before the rename. One written to within
// the last minute may belong to a save still under way and is kept; so is
// anything that is not a regular file.
void removeStaleTemps(const std::filesystem::path& dir, std::string_view name)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const int dirFd = ::dirfd(d);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto at = [](const timespec& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec); };
    while (const dirent* e = ::readdir(d)) {
        if (!isTempNameOf(e->d_name, name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (at(now) - at(st.st_mtim) > std::chrono::minutes(1))
            ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(d);
}

} // namespace

namespace {

// Writes the bytes over the file's own content: for files that a replacement
// would change in more than their content. Not atomic, but the file stays the
// one it was, with its links, owner, group and mode.
FileIdentity writeInPlace(const std::filesystem::path& target, const std::string& bytes,
                          const std::function<AppError()>& fail)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw fail();
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, bytes)
              && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0
              && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        throw fail();
    return identityOf(st);
}

// Gives the new file the old one's owner group and mode; false when the
// group cannot be given (this user is no member of it) or the owner differs
// and cannot be given either.
bool takeOver(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
        if (::fchown(fd, owner, old.st_gid) != 0)
            return false;
    }
    // After the change of group: fchown may clear the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

FileIdentity writeFileAtomically(const std::filesystem::path& path, const std::string& bytes)
{
    const std::function<AppError()> fail = [&] { return AppError("Cannot create file " + path.string()); };
    const std::filesystem::path target = followLinks(path);
    if (target.filename().empty())
        throw fail();
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    // Only a regular file has content, links and a mode to keep; a named
    // pipe or a socket of that name is replaced by a new file. A device is
    // never replaced: a link to one must not take a system file's place.
    struct stat old {};
    const bool found = ::stat(target.c_str(), &old) == 0;
    if (found && (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode)))
        throw fail();
    const bool exists = found && S_ISREG(old.st_mode);
    // A file whose mode lets nobody write it is kept as it is even for root,
    // who may write anything.
    if (exists && !isWritableFile(target))
        throw ReadOnlyFileError("Файл только для чтения: " + path.string());
    if (exists && old.st_nlink > 1)
        return writeInPlace(target, bytes, fail);

    const std::string name = target.filename().string();
    removeStaleTemps(dir, name);

    std::string tempName = ".";
    tempName += name;
    tempName += TempSuffix;
    std::string temp = (dir / tempName).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // A folder that takes no new files may still hold a writable file.
        if (exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(target, bytes, fail);
        throw fail();
    }
    const auto dropTemp = [&] {
        ::close(fd);
        ::unlink(temp.c_str());
    };
    if (exists ? !takeOver(fd, old) : ::fchmod(fd, newFileMode()) != 0) {
        dropTemp();
        if (exists)
            return writeInPlace(target, bytes, fail);
        throw fail();
    }
    // The rename is the one step that makes the new content visible, whole.
    // The file stays open through it: the rename moves its status time, and
    // the identity returned is the one the path names afterwards.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        dropTemp();
        throw fail();
    }
    // The content is durable already (fsync), so the close can lose nothing.
    struct stat written {};
    const bool stated = ::fstat(fd, &written) == 0;
    ::close(fd);
    if (!stated)
        throw fail();
    // Makes the rename itself durable; the content is already in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return identityOf(written);
}

} // namespace zor
