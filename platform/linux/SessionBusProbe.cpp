#include "platform/linux/SessionBusProbe.h"

#include "platform/linux/BusWire.h"
#include "platform/linux/Descriptor.h"
#include "platform/linux/SdBusCall.h"

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor {

namespace {

using std::chrono::steady_clock;
using Deadline = steady_clock::time_point;

enum class Wait { Ready, Failed, TimedOut };

Wait waitFor(int fd, short events, Deadline deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r > 0)
            return (p.revents & events) ? Wait::Ready : Wait::Failed;
        if (r < 0 && errno != EINTR)
            return Wait::Failed;
    }
}

// A connection to the socket, made without blocking; -1 when it is refused.
Fd connectTo(const std::string& name, Deadline deadline)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof addr.sun_path)
        return Fd();
    name.copy(addr.sun_path, name.size());
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] ? 1 : 0));
    if (fd.get() < 0 || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), length) == 0)
        return fd;
    if (errno != EINPROGRESS || waitFor(fd.get(), POLLOUT, deadline) != Wait::Ready)
        return Fd();
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return Fd();
    return fd;
}

class Conversation {
public:
    Conversation(int fd, Deadline deadline) : fd_(fd), deadline_(deadline) {}

    // The authentication as this user, then the Hello and a call to the bus.
    SessionBusState run()
    {
        // EXTERNAL names the user by the decimal digits of its id, in hex.
        constexpr std::string_view Hex = "0123456789abcdef";
        std::string hexUid;
        for (const char digit : std::to_string(::getuid())) {
            hexUid += Hex[static_cast<unsigned char>(digit) >> 4];
            hexUid += Hex[static_cast<unsigned char>(digit) & 0xF];
        }
        if (!write(std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n"))
            return verdict_;
        const std::optional<std::string> line = readLine();
        if (!line)
            return verdict_;
        if (!line->starts_with("OK "))
            return SessionBusState::Missing;
        if (!write("BEGIN\r\n" + buswire::busCall("Hello", 1) + buswire::busCall("GetId", 2)))
            return verdict_;
        return answerTo(2);
    }

private:
    bool write(std::string bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.erase(0, static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return fail(Wait::Failed);
            } else if (const Wait w = waitFor(fd_, POLLOUT, deadline_); w != Wait::Ready) {
                return fail(w);
            }
        }
        return true;
    }

    // More of what the bus sends; false at its end or the deadline.
    bool readMore()
    {
        if (const Wait w = waitFor(fd_, POLLIN, deadline_); w != Wait::Ready)
            return fail(w);
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        return fail(Wait::Failed);
    }

    std::optional<std::string> readLine()
    {
        std::size_t end;
        while ((end = received_.find("\r\n")) == std::string::npos)
            if (!readMore())
                return std::nullopt;
        std::string line = received_.substr(0, end);
        received_.erase(0, end + 2);
        return line;
    }

    SessionBusState answerTo(std::uint32_t serial)
    {
        for (;;) {
            bool malformed = false;
            const std::optional<buswire::Message> m = buswire::firstMessage(received_, malformed);
            if (malformed)
                return SessionBusState::Missing;
            if (!m) {
                if (!readMore())
                    return verdict_;
                continue;
            }
            received_.erase(0, m->size);
            if (m->kind == buswire::Kind::Error)
                return SessionBusState::Missing; // the Hello or the call refused
            if (m->kind == buswire::Kind::Return && m->replyTo == serial)
                return SessionBusState::Answers;
        }
    }

    bool fail(Wait w)
    {
        verdict_ = w == Wait::TimedOut ? SessionBusState::Silent : SessionBusState::Missing;
        return false;
    }

    int fd_;
    Deadline deadline_;
    std::string received_;
    SessionBusState verdict_ = SessionBusState::Missing;
};

} // namespace

SessionBusState probeSessionBus(std::chrono::milliseconds within, const std::string& address)
{
    const Deadline deadline = steady_clock::now() + within;
    const std::string busAddress = address.empty() ? sdbus::sessionBusAddress() : address;
    std::string_view entries = busAddress;
    // The entries one after the other; the first that takes the connection is asked.
    while (!entries.empty()) {
        const std::size_t semicolon = entries.find(';');
        const std::string socket = buswire::unixSocketName(entries.substr(0, semicolon));
        entries = semicolon == std::string_view::npos ? std::string_view{} : entries.substr(semicolon + 1);
        const Fd fd = connectTo(socket, deadline);
        if (fd.get() >= 0)
            return Conversation(fd.get(), deadline).run();
        if (steady_clock::now() >= deadline)
            return SessionBusState::Silent;
    }
    return SessionBusState::Missing;
}

} // namespace zor
