#include "tests/support/FileTimes.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace zor::test {

namespace {

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

struct stat statOf(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + file.string());
    return st;
}

bool waitPastStatusTime(const std::filesystem::path& file)
{
    const timespec then = statOf(file).st_ctim;
    const std::filesystem::path probe = file.string() + ".clock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool past = false;
    while (!past && std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        past = ::write(fd, "x", 1) == 1 && ::close(fd) == 0 && later(statOf(probe).st_ctim, then);
        if (!past)
            std::this_thread::yield();
    }
    std::filesystem::remove(probe);
    return past;
}

void rewriteKeepingTimes(const std::filesystem::path& file, const std::string& bytes)
{
    const struct stat before = statOf(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file.string());
    bool ok = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())
              && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = ::close(fd) == 0 && ok;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ok = ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot rewrite " + file.string());
}

} // namespace zor::test
