#include "platform/linux/BusWire.h"

#include "platform/core/Utf8.h"

namespace zor::buswire {

namespace {

constexpr std::string_view Bus = "org.freedesktop.DBus";
constexpr std::string_view BusPath = "/org/freedesktop/DBus";
constexpr std::size_t FixedHeader = 16;
constexpr std::uint8_t ReplySerialField = 5;
// Far beyond any answer of the bus to a call without arguments.
constexpr std::uint32_t LargestMessage = 1u << 20;

std::size_t aligned(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

void pad(std::string& out, std::size_t to)
{
    out.resize(aligned(out.size(), to), '\0');
}

void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putField(std::string& out, std::uint8_t code, char type, std::string_view text)
{
    pad(out, 8);
    out += static_cast<char>(code);
    out += '\1';
    out += type;
    out += '\0';
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
    out += '\0';
}

struct Reader {
    std::string_view bytes;
    bool bigEndian;

    std::optional<std::uint32_t> u32(std::size_t at) const
    {
        if (at + 4 > bytes.size())
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes[at + (bigEndian ? i : 3 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    }
};

// The reply serial among the header fields in [at, end); malformed when a
// field runs past them or has a type no header field has.
std::optional<std::uint32_t> replySerial(const Reader& r, std::size_t at, std::size_t end, bool& malformed)
{
    std::optional<std::uint32_t> found;
    while ((at = aligned(at, 8)) < end) {
        if (at + 3 > end) {
            malformed = true;
            return found;
        }
        const auto code = static_cast<std::uint8_t>(r.bytes[at]);
        const auto signatureLength = static_cast<std::uint8_t>(r.bytes[at + 1]);
        const char type = signatureLength == 1 ? r.bytes[at + 2] : '\0';
        at += 2 + signatureLength + 1;
        std::optional<std::uint32_t> n;
        switch (type) {
        case 'u':
        case 'i':
            at = aligned(at, 4);
            if ((n = r.u32(at)) && code == ReplySerialField)
                found = n;
            at += 4;
            break;
        case 's':
        case 'o':
            at = aligned(at, 4);
            n = r.u32(at);
            at += 4 + (n ? *n : 0) + 1;
            break;
        case 'g':
            n = at < end ? std::optional<std::uint32_t>(static_cast<std::uint8_t>(r.bytes[at])) : std::nullopt;
            at += 1 + (n ? *n : 0) + 1;
            break;
        default: break;
        }
        if (!n || at > end) {
            malformed = true;
            return found;
        }
    }
    return found;
}

std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

std::string busCall(std::string_view member, std::uint32_t serial)
{
    std::string out{'l', '\1', '\0', '\1'};
    putU32(out, 0); // no body
    putU32(out, serial);
    putU32(out, 0); // the fields' length, set below
    putField(out, 1, 'o', BusPath);
    putField(out, 2, 's', Bus);
    putField(out, 3, 's', member);
    putField(out, 6, 's', Bus);
    const auto fields = static_cast<std::uint32_t>(out.size() - FixedHeader);
    for (int i = 0; i < 4; ++i)
        out[12 + i] = static_cast<char>((fields >> (8 * i)) & 0xFF);
    pad(out, 8);
    return out;
}

std::optional<Message> firstMessage(std::string_view bytes, bool& malformed)
{
    malformed = false;
    if (bytes.size() < FixedHeader)
        return std::nullopt;
    if (bytes[0] != 'l' && bytes[0] != 'B') {
        malformed = true;
        return std::nullopt;
    }
    const Reader r{bytes, bytes[0] == 'B'};
    const std::uint32_t body = *r.u32(4);
    const std::uint32_t fields = *r.u32(12);
    if (body > LargestMessage || fields > LargestMessage) {
        malformed = true;
        return std::nullopt;
    }
    const std::size_t size = aligned(FixedHeader + fields, 8) + body;
    if (bytes.size() < size)
        return std::nullopt;
    const auto kind = static_cast<std::uint8_t>(bytes[1]);
    if (kind < 1 || kind > 4) {
        malformed = true;
        return std::nullopt;
    }
    const std::optional<std::uint32_t> replyTo = replySerial(r, FixedHeader, FixedHeader + fields, malformed);
    if (malformed)
        return std::nullopt;
    return Message{static_cast<Kind>(kind), replyTo, size};
}

std::string unixSocketName(std::string_view entry)
{
    if (!entry.starts_with("unix:"))
        return {};
    entry.remove_prefix(5);
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry = comma == std::string_view::npos ? std::string_view{} : entry.substr(comma + 1);
        if (pair.starts_with("path="))
            return unescaped(pair.substr(5));
        if (pair.starts_with("abstract="))
            return '\0' + unescaped(pair.substr(9));
    }
    return {};
}

} // namespace zor::buswire
