#pragma once
// A small D-Bus client over a Unix socket: enough to say Hello and make
// method calls with string and boolean arguments, and to read string,
// boolean and string-array answers. Every wait, from the connect to the last
// byte of an answer, ends at one deadline: a bus that accepts and never
// answers costs no more than the time left. Blocking; run it off the
// user-interface thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zor::buswire {

using Deadline = std::chrono::steady_clock::time_point;

// The system bus's address: DBUS_SYSTEM_BUS_ADDRESS, or the standard socket.
// Reads the environment: call it where nothing changes the environment meanwhile.
std::string systemBusAddress();

// One place to connect to, from an address's unix: entries ("path=" or
// "abstract=", values %-decoded). Entries of other transports are skipped.
struct Endpoint {
    std::string name;
    bool abstract = false;
    bool operator==(const Endpoint&) const = default;
};
std::vector<Endpoint> parseAddress(std::string_view address);

using Argument = std::variant<std::string, bool>;

struct MethodCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<Argument> arguments;
};

// A method's answer: an error, or its return values as read from the body.
struct Reply {
    bool error = false;
    std::string errorName;
    std::string signature;
    std::vector<std::uint8_t> body;
    bool bigEndian = false;

    // The first return value, when it has that type.
    std::optional<std::string> firstString() const;
    std::optional<bool> firstBool() const;
    std::optional<std::vector<std::string>> firstStrings() const;
};

// The whole message, serial included, in little-endian order.
std::vector<std::uint8_t> marshal(const MethodCall& call, std::uint32_t serial);

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to the first endpoint that takes the connection, authenticates
    // as this user and says Hello; nothing when that fails or the deadline passes.
    static std::unique_ptr<Connection> open(const std::vector<Endpoint>& endpoints, Deadline deadline);

    // Sends the call and waits for its answer, skipping other messages;
    // nothing when the connection fails or the deadline passes.
    std::optional<Reply> call(const MethodCall& call, Deadline deadline);

private:
    explicit Connection(int fd) : fd_(fd) {}
    bool hello(Deadline deadline);

    int fd_;
    std::uint32_t serial_ = 0;
};

} // namespace zor::buswire
