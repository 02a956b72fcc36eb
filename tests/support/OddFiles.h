#pragma once
// Test helpers for readers of paths that the user or another program
// controls: the things that may stand where a file is expected, and a run of
// a reader that fails instead of hanging when the reader waits or reads
// without end.

#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace zor::test {

// Something that is not a regular file, made at a path.
struct OddFile {
    std::string name;
    // Makes it at the path; false when this system does not let the tests
    // make it (a device node needs the right to make one).
    std::function<bool(const std::filesystem::path&)> make;
};

inline bool makeFifo(const std::filesystem::path& p)
{
    return ::mkfifo(p.c_str(), 0600) == 0;
}

// A listening Unix socket's file; the file stays after the socket is closed.
inline bool makeSocket(const std::filesystem::path& p)
{
    sockaddr_un addr{};
    if (p.native().size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.c_str(), p.native().size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const bool ok = ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(s, 1) == 0;
    ::close(s);
    return ok;
}

inline bool makeFolder(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::create_directory(p, ec);
}

// A device node of its own for the zero device (character device 1, 5).
inline bool makeZeroDevice(const std::filesystem::path& p)
{
    return ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;
}

// A symbolic link at the path to what make makes beside it.
inline std::function<bool(const std::filesystem::path&)>
linkTo(std::function<bool(const std::filesystem::path&)> make)
{
    return [make](const std::filesystem::path& p) {
        std::filesystem::path target = p;
        target += ".target";
        if (!make(target))
            return false;
        std::error_code ec;
        std::filesystem::create_symlink(target.filename(), p, ec);
        return !ec;
    };
}

inline bool linkToDevZero(const std::filesystem::path& p)
{
    std::error_code ec;
    std::filesystem::create_symlink("/dev/zero", p, ec);
    return !ec;
}

// Every thing that the readers must take as no file.
inline std::vector<OddFile> oddFiles()
{
    return {
        {"named pipe", makeFifo},
        {"socket", makeSocket},
        {"folder", makeFolder},
        {"zero device", makeZeroDevice},
        {"link to a named pipe", linkTo(makeFifo)},
        {"link to a socket", linkTo(makeSocket)},
        {"link to a folder", linkTo(makeFolder)},
        {"link to /dev/zero", linkToDevZero},
    };
}

// The bytes of address space this process has mapped now; 0 when unknown.
// An address sanitizer reserves terabytes for its shadow at start, so a cap
// on the address space has to be counted from what is already there.
inline rlim_t addressSpaceInUse()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    rlim_t pages = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c)
        pages = pages * 10 + static_cast<rlim_t>(*c - '0');
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Runs f in a child process and gives what it returned, "exception: " and the
// message when it threw, or nothing when it had not finished by the deadline
// (the child is then killed). The child's memory is capped at 4 GiB beyond
// what it already has, so a reader that reads a device without end fails
// soon rather than filling the machine.
// f must not use the test's assertions: they would be lost in the child.
inline std::optional<std::string> runWithDeadline(const std::function<std::string()>& f,
                                                  std::chrono::milliseconds deadline = std::chrono::seconds(2))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return "exception: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "exception: no fork";
    }
    if (pid == 0) {
        ::close(fds[0]);
        const rlim_t cap = addressSpaceInUse() + (rlim_t{4} << 30);
        const rlimit memory{cap, cap};
        ::setrlimit(RLIMIT_AS, &memory);
        std::string out;
        try {
            out = f();
        } catch (const std::exception& e) {
            out = std::string("exception: ") + e.what();
        }
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    bool finished = false;
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            finished = n == 0;
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (!finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}

} // namespace zor::test
