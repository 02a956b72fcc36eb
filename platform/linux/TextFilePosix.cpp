#include "platform/core/TextFile.h"

#include "platform/core/AppError.h"
#include "platform/linux/Descriptor.h"
#include "platform/linux/InPlaceJournal.h"
#include "platform/linux/SaveSyscalls.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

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

SaveSyscalls systemSaveSyscalls()
{
    return {[](int fd) { return ::fsync(fd); },
            [](int dirFd, const char* from, const char* to) { return ::renameat(dirFd, from, dirFd, to); }};
}

SaveSyscalls& saveSyscalls()
{
    static SaveSyscalls calls = systemSaveSyscalls();
    return calls;
}

namespace {

// The file a path finally names: symbolic links followed one by one, so that
// a link to a file not yet there still names that file. The folders on the
// way are resolved too, so that the question to the user names the file as
// it is.
std::filesystem::path linkTarget(std::filesystem::path p)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(p.parent_path(), ec);
    return ec || folder.empty() ? p.lexically_normal() : folder / p.filename();
}

// The permission bits a newly created file gets: 0666 less the umask. The
// umask is read from /proc so that no other thread sees it changed, with
// plain reads: a stream would set up the C++ locales, whose code then stays
// resident for the rest of the run.
mode_t newFileMode()
{
    const Fd status(retryingEintr([] { return ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); }));
    char text[4096];
    std::size_t size = 0;
    while (status.ok() && size < sizeof text) {
        const int got =
            retryingEintr([&] { return static_cast<int>(::read(status.get(), text + size, sizeof text - size)); });
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    const std::string_view all(text, size);
    static constexpr std::string_view Label = "\nUmask:";
    if (const std::size_t at = all.find(Label); at != std::string_view::npos) {
        std::size_t digits = at + Label.size();
        while (digits < all.size() && (all[digits] == ' ' || all[digits] == '\t'))
            ++digits;
        unsigned mask = 0;
        const auto [end, error] = std::from_chars(all.data() + digits, all.data() + all.size(), mask, 8);
        if (error == std::errc() && end != all.data() + digits)
            return 0666 & ~static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr std::size_t TempLetters = 6;

// The name of a temporary file that a save of the file called name makes:
// ".", the name, ".", then six letters or digits.
bool isTempNameOf(std::string_view entry, std::string_view name)
{
    if (entry.size() != 2 + name.size() + TempLetters || entry[0] != '.' || entry.substr(1, name.size()) != name
        || entry[1 + name.size()] != '.')
        return false;
    const std::string_view tail = entry.substr(entry.size() - TempLetters);
    return std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes the temporary files that earlier saves of the file called name
// left in the folder when they were killed before the rename. One written to
// within the last minute may belong to a save still under way and is kept; so
// is anything that is not a regular file.
void removeStaleTemps(int dirFd, std::string_view name)
{
    const int listed = ::dup(dirFd);
    if (listed < 0)
        return;
    DIR* d = ::fdopendir(listed);
    if (!d) {
        ::close(listed);
        return;
    }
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

// Creates a new temporary file for the file called name in the folder; its
// name goes to tempName.
Fd makeTemp(int dirFd, const std::string& name, std::string& tempName)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random(std::random_device {}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = "." + name + ".";
        for (std::size_t i = 0; i < TempLetters; ++i)
            tempName += Letters[pick(random)];
        const int fd = retryingEintr([&] {
            return ::openat(dirFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (fd >= 0 || errno != EEXIST)
            return Fd(fd);
    }
    return Fd();
}

// Writes the bytes over the file's own content: for files that a replacement
// would change in more than their content. The file stays the one it was,
// with its links, owner, group, mode and attributes, and never torn: the new
// content goes to a recovery copy first, from which the next start finishes
// a save that a kill cut short; a full disk fails the save before the file
// changes. A write that the system fails midway leaves the copy for the next
// start (UnfinishedSaveError).
FileIdentity writeInPlace(int fd, const struct stat& old, const std::filesystem::path& path,
                          const std::filesystem::path& shown, const std::string& bytes,
                          const std::function<AppError()>& fail)
{
    std::optional<InPlaceJournal> journal = InPlaceJournal::record(path, old, bytes);
    if (!journal)
        throw fail();
    switch (overwriteContent(fd, static_cast<std::uint64_t>(old.st_size), bytes)) {
    case Overwrite::Done:
        break;
    case Overwrite::Untouched:
        journal->discard();
        throw fail();
    case Overwrite::Partial:
        throw UnfinishedSaveError("Файл записан не полностью: " + shown.string()
                                  + ". Новое содержимое сохранено и будет записано в него при следующем запуске "
                                    "программы");
    }
    journal->discard();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw fail();
    return identityOf(st);
}

// Gives the new file the old one's owner and group; false when the group
// cannot be given (this user is no member of it) or the owner differs and
// cannot be given either.
bool takeOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return true;
    const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
    return ::fchown(fd, owner, old.st_gid) == 0;
}

// The names of the file's extended attributes; false when they cannot be
// listed (a file system without them lists none).
bool attributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    std::string buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::size_t end = buffer.find('\0', at);
            names.push_back(buffer.substr(at, end - at));
            at = end == std::string::npos ? buffer.size() : end + 1;
        }
        return true;
    }
}

bool attributeValue(int fd, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

// Gives the new file the old one's extended attributes, its access control
// list among them, and takes off what the new file got from its folder that
// the old one lacks (an inherited access control list). A security label the
// system does not let this user set is left as the system gave it; any other
// attribute that cannot be given makes it false.
bool takeAttributes(int from, int to)
{
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    if (!attributeNames(from, oldNames) || !attributeNames(to, newNames))
        return false;
    for (const std::string& name : newNames)
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end()
            && ::fremovexattr(to, name.c_str()) != 0 && name.rfind("security.", 0) != 0)
            return false;
    std::string value;
    for (const std::string& name : oldNames) {
        if (!attributeValue(from, name, value))
            return false;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && name.rfind("security.", 0) != 0)
            return false;
    }
    return true;
}

// The folder that holds the file, opened once: every later step reaches the
// file through it. Read access lets the save list and sync it; a folder
// that only lets this user pass is opened as a path.
Fd openFolder(const std::filesystem::path& dir, bool& readable)
{
    readable = true;
    Fd fd(retryingEintr([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!fd.ok() && errno == EACCES) {
        readable = false;
        fd = Fd(retryingEintr([&] { return ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
    }
    return fd;
}

FileIdentity save(const std::filesystem::path& path, const std::filesystem::path& shown, const std::string& bytes,
                  const FileIdentity* expected, bool mayFollow)
{
    const std::function<AppError()> fail = [&] { return AppError("Cannot create file " + shown.string()); };
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw fail();
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    bool readableFolder = true;
    const Fd dirFd = openFolder(dir, readableFolder);
    if (!dirFd.ok())
        throw fail();
    const auto linkFound = [&]() -> FileIdentity {
        const std::filesystem::path target = linkTarget(path);
        if (!mayFollow || !LinkWriteConsent::given(path, target))
            throw LinkedPathError(path, target);
        return save(target, shown, bytes, expected, false);
    };

    struct stat old {};
    const bool found = ::fstatat(dirFd.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (found && S_ISLNK(old.st_mode))
        return linkFound();
    // Only a regular file has content, links and a mode to keep; a named
    // pipe or a socket of that name is replaced by a new file. A device is
    // never replaced.
    if (found && (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode)))
        throw fail();
    const bool exists = found && S_ISREG(old.st_mode);
    Fd oldFd;
    if (exists) {
        // Opened for writing, never through a link and without waiting: what
        // is checked below is the file that the save replaces or writes.
        oldFd = Fd(retryingEintr([&] {
            return ::openat(dirFd.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        }));
        if (!oldFd.ok() && errno == ELOOP)
            return linkFound();
        if (!oldFd.ok() && errno == EACCES)
            throw ReadOnlyFileError("Файл только для чтения: " + shown.string());
        if (!oldFd.ok() || ::fstat(oldFd.get(), &old) != 0 || !S_ISREG(old.st_mode))
            throw fail();
        // A file whose mode lets nobody write it is kept as it is even for
        // root, who may write anything.
        if ((old.st_mode & 0222) == 0)
            throw ReadOnlyFileError("Файл только для чтения: " + shown.string());
    }
    if (expected && (exists ? identityOf(old) : FileIdentity {}) != *expected)
        throw ChangedFileError("Файл изменён другой программой и не записан: " + shown.string());
    if (exists && old.st_nlink > 1)
        return writeInPlace(oldFd.get(), old, path, shown, bytes, fail);

    if (readableFolder)
        removeStaleTemps(dirFd.get(), name);
    std::string tempName;
    Fd temp = makeTemp(dirFd.get(), name, tempName);
    if (!temp.ok()) {
        // A folder that takes no new files may still hold a writable file.
        if (exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(oldFd.get(), old, path, shown, bytes, fail);
        throw fail();
    }
    const auto dropTemp = [&] {
        temp.close();
        ::unlinkat(dirFd.get(), tempName.c_str(), 0);
    };
    // The owner first: a change of group may clear the set-id bits, and the
    // mode last, which a copied access control list agrees with.
    const bool given = exists ? takeOwner(temp.get(), old) && takeAttributes(oldFd.get(), temp.get())
                                    && ::fchmod(temp.get(), old.st_mode & 07777) == 0
                              : ::fchmod(temp.get(), newFileMode()) == 0;
    if (!given) {
        dropTemp();
        if (exists)
            return writeInPlace(oldFd.get(), old, path, shown, bytes, fail);
        throw fail();
    }
    const bool ok = writeAll(temp.get(), bytes) && saveSyscalls().fsync(temp.get()) == 0;
    // The rename is the one step that makes the new content visible, whole.
    if (!ok || saveSyscalls().rename(dirFd.get(), tempName.c_str(), name.c_str()) != 0) {
        temp.close();
        ::unlinkat(dirFd.get(), tempName.c_str(), 0);
        throw fail();
    }
    // The file stays open through the rename, which moves its status time:
    // the identity returned is the one the name has now. The content is
    // durable already (fsync), so the close can lose nothing.
    struct stat written {};
    const bool stated = ::fstat(temp.get(), &written) == 0;
    temp.close();
    if (!stated)
        throw fail();
    // Makes the rename itself durable; the content is already in place. A
    // folder opened only as a path cannot be synced.
    if (readableFolder)
        saveSyscalls().fsync(dirFd.get());
    return identityOf(written);
}

} // namespace

FileIdentity writeFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                 const FileIdentity* expected)
{
    return save(path, path, bytes, expected, true);
}

} // namespace zor
