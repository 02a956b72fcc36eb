#include "platform/qt/BusWire.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor::buswire {

namespace {

using std::chrono::steady_clock;

// Larger answers are not ours to read: the calls made here get a few kilobytes.
constexpr std::size_t MaxMessage = 4u << 20;

enum : std::uint8_t { MethodCallType = 1, MethodReturnType = 2, ErrorType = 3 };
enum : std::uint8_t { FieldPath = 1, FieldInterface = 2, FieldMember = 3, FieldErrorName = 4, FieldReplySerial = 5,
                      FieldDestination = 6, FieldSignature = 8 };

std::optional<std::string> percentDecoded(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const int high = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Milliseconds left for poll(): 0 once the deadline has passed.
int msLeft(Deadline deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

bool waitFor(int fd, short events, Deadline deadline)
{
    for (;;) {
        const int ms = msLeft(deadline);
        if (ms == 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, ms);
        // On a hang-up or an error the next read or write tells which.
        if (r > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const void* data, std::size_t size, Deadline deadline)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size, Deadline deadline)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, p, size, MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN, deadline))
                return false;
        } else {
            return false; // closed, or failed
        }
    }
    return true;
}

// One line of the authentication exchange, without its CR LF.
std::optional<std::string> readLine(int fd, Deadline deadline)
{
    std::string line;
    while (line.size() < 512) {
        char c = 0;
        if (!readAll(fd, &c, 1, deadline))
            return std::nullopt;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        line += c;
    }
    return std::nullopt;
}

int connectTo(const Endpoint& endpoint, Deadline deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t room = sizeof(address.sun_path) - (endpoint.abstract ? 1 : 0);
    if (endpoint.name.empty() || endpoint.name.size() >= room)
        return -1;
    char* at = address.sun_path + (endpoint.abstract ? 1 : 0);
    std::memcpy(at, endpoint.name.data(), endpoint.name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (endpoint.abstract ? 1 : 0)
                                               + endpoint.name.size() + (endpoint.abstract ? 0 : 1));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        return fd;
    // A listener whose queue is full refuses at once on Linux; a slow one may
    // still take the connection within the deadline.
    if (errno == EINPROGRESS || errno == EAGAIN) {
        int error = 0;
        socklen_t size = sizeof error;
        if (waitFor(fd, POLLOUT, deadline) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0
            && error == 0)
            return fd;
    }
    ::close(fd);
    return -1;
}

// The EXTERNAL mechanism: the bus takes our user from the socket and we
// name the same user, its number in decimal, hex-encoded.
bool authenticate(int fd, Deadline deadline)
{
    std::string hexUid;
    for (const char c : std::to_string(::getuid())) {
        static const char digits[] = "0123456789abcdef";
        hexUid += digits[static_cast<unsigned char>(c) >> 4];
        hexUid += digits[static_cast<unsigned char>(c) & 15];
    }
    const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n";
    if (!sendAll(fd, hello.data(), hello.size(), deadline))
        return false;
    const std::optional<std::string> answer = readLine(fd, deadline);
    if (!answer || answer->rfind("OK ", 0) != 0)
        return false;
    static const char begin[] = "BEGIN\r\n";
    return sendAll(fd, begin, sizeof begin - 1, deadline);
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void pad(std::size_t alignment)
    {
        while (bytes.size() % alignment != 0)
            bytes.push_back(0);
    }
    void byte(std::uint8_t v) { bytes.push_back(v); }
    void uint32(std::uint32_t v)
    {
        pad(4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void string(std::string_view s)
    {
        uint32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    void signature(std::string_view s)
    {
        byte(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    void setUint32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, bool bigEndian) : data_(data), size_(size), big_(bigEndian) {}

    std::size_t pos = 0;

    bool align(std::size_t alignment)
    {
        const std::size_t to = (pos + alignment - 1) / alignment * alignment;
        if (to > size_)
            return false;
        pos = to;
        return true;
    }
    std::optional<std::uint8_t> byte()
    {
        if (pos >= size_)
            return std::nullopt;
        return data_[pos++];
    }
    std::optional<std::uint32_t> uint32()
    {
        if (!align(4) || size_ - pos < 4)
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = data_[pos + static_cast<std::size_t>(big_ ? 3 - i : i)];
            v |= b << (8 * i);
        }
        pos += 4;
        return v;
    }
    std::optional<std::string> string()
    {
        const std::optional<std::uint32_t> length = uint32();
        return length ? text(*length) : std::nullopt;
    }
    std::optional<std::string> signature()
    {
        const std::optional<std::uint8_t> length = byte();
        return length ? text(*length) : std::nullopt;
    }

private:
    // length bytes and the NUL after them.
    std::optional<std::string> text(std::size_t length)
    {
        if (size_ - pos < length + 1 || data_[pos + length] != 0)
            return std::nullopt;
        std::string s(reinterpret_cast<const char*>(data_ + pos), length);
        pos += length + 1;
        return s;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    bool big_;
};

struct Incoming {
    std::uint8_t type = 0;
    std::optional<std::uint32_t> replySerial;
    Reply reply;
};

std::optional<Incoming> readMessage(int fd, Deadline deadline)
{
    std::vector<std::uint8_t> message(16);
    if (!readAll(fd, message.data(), message.size(), deadline))
        return std::nullopt;
    if (message[0] != 'l' && message[0] != 'B')
        return std::nullopt;
    const bool big = message[0] == 'B';
    Reader fixed(message.data(), message.size(), big);
    fixed.pos = 4;
    const std::uint32_t bodyLength = *fixed.uint32();
    fixed.uint32(); // its serial
    const std::uint32_t fieldsLength = *fixed.uint32();
    const std::size_t headerLength = (16 + std::size_t{fieldsLength} + 7) / 8 * 8;
    if (fieldsLength > MaxMessage || bodyLength > MaxMessage || headerLength + bodyLength > MaxMessage)
        return std::nullopt;
    message.resize(headerLength + bodyLength);
    if (!readAll(fd, message.data() + 16, message.size() - 16, deadline))
        return std::nullopt;

    Incoming in;
    in.type = message[1];
    in.reply.bigEndian = big;
    Reader fields(message.data(), 16 + fieldsLength, big);
    fields.pos = 16;
    while (fields.pos < 16 + std::size_t{fieldsLength}) {
        if (!fields.align(8))
            return std::nullopt;
        const std::optional<std::uint8_t> code = fields.byte();
        const std::optional<std::string> type = fields.signature();
        if (!code || !type)
            return std::nullopt;
        if (*type == "s" || *type == "o") {
            const std::optional<std::string> value = fields.string();
            if (!value)
                return std::nullopt;
            if (*code == FieldErrorName)
                in.reply.errorName = *value;
        } else if (*type == "g") {
            const std::optional<std::string> value = fields.signature();
            if (!value)
                return std::nullopt;
            if (*code == FieldSignature)
                in.reply.signature = *value;
        } else if (*type == "u") {
            const std::optional<std::uint32_t> value = fields.uint32();
            if (!value)
                return std::nullopt;
            if (*code == FieldReplySerial)
                in.replySerial = *value;
        } else {
            return std::nullopt; // no header field of any other type is defined
        }
    }
    in.reply.error = in.type == ErrorType;
    in.reply.body.assign(message.begin() + static_cast<std::ptrdiff_t>(headerLength), message.end());
    return in;
}

} // namespace

std::string systemBusAddress()
{
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address && *address ? address : "unix:path=/var/run/dbus/system_bus_socket";
}

std::vector<Endpoint> parseAddress(std::string_view address)
{
    std::vector<Endpoint> endpoints;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        std::string_view entry = address.substr(0, semicolon);
        address = semicolon == std::string_view::npos ? std::string_view{} : address.substr(semicolon + 1);
        if (entry.rfind("unix:", 0) != 0)
            continue;
        entry.remove_prefix(5);
        std::optional<Endpoint> found;
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view{} : entry.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, equals);
            if (key != "path" && key != "abstract")
                continue;
            const std::optional<std::string> value = percentDecoded(pair.substr(equals + 1));
            if (value && !value->empty())
                found = Endpoint{*value, key == "abstract"};
        }
        if (found)
            endpoints.push_back(*found);
    }
    return endpoints;
}

std::vector<std::uint8_t> marshal(const MethodCall& call, std::uint32_t serial)
{
    Writer body;
    std::string signature;
    for (const Argument& argument : call.arguments) {
        if (const auto* s = std::get_if<std::string>(&argument)) {
            body.string(*s);
            signature += 's';
        } else {
            body.uint32(std::get<bool>(argument) ? 1 : 0);
            signature += 'b';
        }
    }

    Writer m;
    m.byte('l');
    m.byte(MethodCallType);
    m.byte(0); // flags: an answer is wanted, and the bus may start the service
    m.byte(1); // protocol version
    m.uint32(static_cast<std::uint32_t>(body.bytes.size()));
    m.uint32(serial);
    m.uint32(0); // the fields' length, set below
    const std::size_t fieldsStart = m.bytes.size();
    auto field = [&m](std::uint8_t code, const char* type, const std::string& value) {
        m.pad(8);
        m.byte(code);
        m.signature(type);
        if (std::string_view(type) == "g")
            m.signature(value);
        else
            m.string(value);
    };
    field(FieldPath, "o", call.path);
    if (!call.interface.empty())
        field(FieldInterface, "s", call.interface);
    field(FieldMember, "s", call.member);
    if (!call.destination.empty())
        field(FieldDestination, "s", call.destination);
    if (!signature.empty())
        field(FieldSignature, "g", signature);
    m.setUint32(12, static_cast<std::uint32_t>(m.bytes.size() - fieldsStart));
    m.pad(8);
    m.bytes.insert(m.bytes.end(), body.bytes.begin(), body.bytes.end());
    return m.bytes;
}

std::optional<std::string> Reply::firstString() const
{
    if (error || signature.empty() || signature[0] != 's')
        return std::nullopt;
    Reader r(body.data(), body.size(), bigEndian);
    return r.string();
}

std::optional<bool> Reply::firstBool() const
{
    if (error || signature.empty() || signature[0] != 'b')
        return std::nullopt;
    Reader r(body.data(), body.size(), bigEndian);
    const std::optional<std::uint32_t> v = r.uint32();
    if (!v || *v > 1)
        return std::nullopt;
    return *v == 1;
}

std::optional<std::vector<std::string>> Reply::firstStrings() const
{
    if (error || signature.rfind("as", 0) != 0)
        return std::nullopt;
    Reader r(body.data(), body.size(), bigEndian);
    const std::optional<std::uint32_t> length = r.uint32();
    if (!length || *length > body.size() - r.pos)
        return std::nullopt;
    const std::size_t end = r.pos + *length;
    std::vector<std::string> strings;
    while (r.pos < end) {
        std::optional<std::string> s = r.string();
        if (!s || r.pos > end)
            return std::nullopt;
        strings.push_back(std::move(*s));
    }
    return strings;
}

Connection::~Connection()
{
    ::close(fd_);
}

std::unique_ptr<Connection> Connection::open(const std::vector<Endpoint>& endpoints, Deadline deadline)
{
    for (const Endpoint& endpoint : endpoints) {
        const int fd = connectTo(endpoint, deadline);
        if (fd < 0)
            continue;
        std::unique_ptr<Connection> connection(new Connection(fd));
        // A bus that took the connection but does not speak is not tried
        // further: the others would only get what is left of the deadline.
        if (authenticate(fd, deadline) && connection->hello(deadline))
            return connection;
        return nullptr;
    }
    return nullptr;
}

bool Connection::hello(Deadline deadline)
{
    const std::optional<Reply> reply =
        call({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}}, deadline);
    return reply && reply->firstString().has_value();
}

std::optional<Reply> Connection::call(const MethodCall& call, Deadline deadline)
{
    const std::uint32_t serial = ++serial_;
    const std::vector<std::uint8_t> message = marshal(call, serial);
    if (!sendAll(fd_, message.data(), message.size(), deadline))
        return std::nullopt;
    for (;;) {
        std::optional<Incoming> in = readMessage(fd_, deadline);
        if (!in)
            return std::nullopt;
        if ((in->type == MethodReturnType || in->type == ErrorType) && in->replySerial == serial)
            return std::move(in->reply);
        // Signals (NameAcquired after Hello) and anything else: not ours.
    }
}

} // namespace zor::buswire
