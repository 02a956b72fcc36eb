#pragma once
// The little of the D-Bus wire format the start-up's bus probe needs: a
// method call to the bus itself without arguments, and, in what the bus has
// sent, the kind of each whole message and the call it answers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor::buswire {

// A call of member on org.freedesktop.DBus, little-endian, without a body.
std::string busCall(std::string_view member, std::uint32_t serial);

enum class Kind : std::uint8_t { Call = 1, Return = 2, Error = 3, Signal = 4 };

struct Message {
    Kind kind;
    std::optional<std::uint32_t> replyTo; // the serial of the call answered
    std::size_t size;                     // bytes of it, header and body
};

// The first message in bytes; nothing while it has not all come. Throws
// nothing: a malformed one is told by malformed.
std::optional<Message> firstMessage(std::string_view bytes, bool& malformed);

// The socket named by one unix: entry of an address: path= as it is,
// abstract= with a leading NUL; its values unescaped (%xx). Empty for any
// other entry.
std::string unixSocketName(std::string_view entry);

} // namespace zor::buswire
