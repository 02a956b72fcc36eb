#include "platform/linux/InPlaceJournal.h"

#include "platform/core/RecoveryCopy.h"
#include "platform/core/TextFile.h"
#include "platform/linux/SaveSyscalls.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <system_error>
#include <vector>

namespace zor {

namespace fs = std::filesystem;

namespace {

// This system's format of the copies (platform/core/RecoveryCopy.h).
constexpr std::string_view Magic = "ZORSAVE1";

std::string copyNameOf(const struct stat& st)
{
    return recoverycopy::nameFor(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
}

Fd openRecoveryFolder(bool create)
{
    const fs::path folder = recoveryFolder();
    if (create) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
        ::mkdir(folder.c_str(), 0700);
    }
    return Fd(retryingEintr([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

enum class Finish { Written, NotThatFile, Failed };

// Writes a whole copy's content into its file when the path still names
// that very file.
Finish finish(const recoverycopy::Parsed& copy)
{
    const std::string path(copy.target.path);
    const Fd fd(
        retryingEintr([&] { return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<std::uint64_t>(st.st_dev) != copy.target.device
        || static_cast<std::uint64_t>(st.st_ino) != copy.target.inode)
        return Finish::NotThatFile;
    return overwriteContent(fd.get(), static_cast<std::uint64_t>(st.st_size), copy.content) == Overwrite::Done
               ? Finish::Written
               : Finish::Failed;
}

} // namespace

std::optional<InPlaceJournal> InPlaceJournal::record(const fs::path& path, const struct stat& st, std::string_view bytes)
{
    Fd folder = openRecoveryFolder(true);
    if (!folder.ok())
        return std::nullopt;
    std::error_code ec;
    const std::string target = fs::absolute(path, ec).lexically_normal().string();
    if (ec)
        return std::nullopt;
    const recoverycopy::Frame frame = recoverycopy::frame(
        Magic, {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), target}, bytes);

    // Written under a name of its own and renamed: an older copy of the same
    // file stays whole until this one is.
    const std::string name = copyNameOf(st);
    const std::string temp = "." + name + "." + std::to_string(::getpid());
    Fd fd(retryingEintr([&] {
        return ::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    if (!fd.ok())
        return std::nullopt;
    const auto total = static_cast<off_t>(frame.head.size() + bytes.size() + frame.tail.size());
    const bool ok = ::posix_fallocate(fd.get(), 0, total) == 0 && writeAll(fd.get(), frame.head)
                    && writeAll(fd.get(), bytes) && writeAll(fd.get(), frame.tail)
                    && saveSyscalls().fsync(fd.get()) == 0 && fd.close()
                    && saveSyscalls().rename(folder.get(), temp.c_str(), name.c_str()) == 0
                    && saveSyscalls().fsync(folder.get()) == 0;
    if (!ok) {
        const int error = errno;
        fd.close();
        ::unlinkat(folder.get(), temp.c_str(), 0);
        errno = error;
        return std::nullopt;
    }
    return InPlaceJournal(std::move(folder), name);
}

void InPlaceJournal::discard()
{
    // Synced, so that a copy of an older content never outlives the file's
    // newer one after a crash.
    if (::unlinkat(folder_.get(), name_.c_str(), 0) == 0)
        saveSyscalls().fsync(folder_.get());
}

Overwrite overwriteContent(int fd, std::uint64_t oldSize, std::string_view bytes)
{
    const auto newSize = static_cast<off_t>(bytes.size());
    bool lengthened = false;
    const auto untouched = [&] {
        if (lengthened)
            (void)::ftruncate(fd, static_cast<off_t>(oldSize));
        return Overwrite::Untouched;
    };
    if (bytes.size() > oldSize
        && retryingEintr([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize); }) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return Overwrite::Untouched;
        // A file system that reserves no space past the end: the file is
        // lengthened with zeros instead, its content kept, cut back on failure.
        lengthened = true;
        if (::posix_fallocate(fd, 0, newSize) != 0)
            return untouched();
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return untouched();
    std::size_t written = 0;
    if (!writeAll(fd, bytes, &written))
        return written == 0 ? untouched() : Overwrite::Partial;
    if (::ftruncate(fd, newSize) != 0 || saveSyscalls().fsync(fd) != 0)
        return Overwrite::Partial;
    return Overwrite::Done;
}

int finishInterruptedSaves()
{
    const Fd folder = openRecoveryFolder(false);
    if (!folder.ok())
        return 0;
    std::vector<std::string> names;
    const int listed = ::dup(folder.get());
    if (DIR* d = listed < 0 ? nullptr : ::fdopendir(listed)) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    } else if (listed >= 0) {
        ::close(listed);
    }
    int finished = 0;
    for (const std::string& name : names) {
        // A copy still under its first name is one that its save never
        // renamed: that save was killed before it touched the file.
        if (name.starts_with(".")) {
            ::unlinkat(folder.get(), name.c_str(), 0);
            continue;
        }
        if (!name.ends_with(recoverycopy::Suffix))
            continue;
        std::string bytes;
        if (readRegularFileUpTo(recoveryFolder() / name, bytes, 2 * MaxReadBytes) != ReadOutcome::Read)
            continue;
        // A torn copy, or one whose file is gone or replaced, finishes nothing.
        const std::optional<recoverycopy::Parsed> copy = recoverycopy::parse(Magic, bytes);
        const Finish done = copy ? finish(*copy) : Finish::NotThatFile;
        if (done == Finish::Failed)
            continue; // kept for the next start
        finished += done == Finish::Written;
        ::unlinkat(folder.get(), name.c_str(), 0);
    }
    if (!names.empty())
        saveSyscalls().fsync(folder.get());
    return finished;
}

} // namespace zor
