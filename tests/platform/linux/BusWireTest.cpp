// The bus probe's reading of addresses and messages: which socket an entry
// names, and where a message the bus sends ends, what it is and which call it
// answers, in either byte order.

#include "platform/linux/BusWire.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::buswire {
namespace {

using namespace std::string_literals;

TEST(BusWireTest, AnEntryNamesItsSocket)
{
    const struct {
        const char* entry;
        std::string socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:guid=0123,path=/tmp/a%20b%2c", "/tmp/a b,"},
        {"unix:abstract=/tmp/dbus-XYZ,guid=0123", "\0/tmp/dbus-XYZ"s},
        {"unix:path=/tmp/50%", "/tmp/50%"},
        {"unix:tmpdir=/tmp", ""},
        {"tcp:host=127.0.0.1,port=9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(unixSocketName(c.entry), c.socket);
    }
}

// A header of the given byte order: kind, serial, and the header fields as
// they go on the wire (the caller aligns them); body bytes after it.
std::string message(char order, std::uint8_t kind, const std::string& fields, const std::string& body)
{
    const auto u32 = [order](std::uint32_t v) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[order == 'l' ? i : 3 - i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string out{order, static_cast<char>(kind), '\0', '\1'};
    out += u32(static_cast<std::uint32_t>(body.size())) + u32(9) + u32(static_cast<std::uint32_t>(fields.size()));
    out += fields;
    out.resize((out.size() + 7) / 8 * 8, '\0');
    return out + body;
}

TEST(BusWireTest, AMessageIsFoundWhole)
{
    bool malformed = true;
    const std::string call = busCall("GetId", 2);
    const auto own = firstMessage(call + "more", malformed);
    ASSERT_TRUE(own);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(own->kind, Kind::Call);
    EXPECT_FALSE(own->replyTo);
    EXPECT_EQ(own->size, call.size());
    EXPECT_NE(call.find("GetId"), std::string::npos);

    // A return in big-endian order: a destination, then the reply serial 2,
    // and a string body.
    const std::string fields = "\6\1s\0\0\0\0\5:1.42\0\0\0"s + "\5\1u\0\0\0\0\2"s;
    const std::string body = "\0\0\0\3abc\0"s;
    const std::string answer = message('B', 2, fields, body);
    const auto whole = firstMessage(answer, malformed);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->kind, Kind::Return);
    EXPECT_EQ(whole->replyTo, 2u);
    EXPECT_EQ(whole->size, answer.size());

    // Not all come yet: nothing, and nothing wrong.
    EXPECT_FALSE(firstMessage(answer.substr(0, answer.size() - 1), malformed));
    EXPECT_FALSE(malformed);
    // Neither byte order, or a field that runs past the fields.
    EXPECT_FALSE(firstMessage("x" + answer.substr(1), malformed));
    EXPECT_TRUE(malformed);
    EXPECT_FALSE(firstMessage(message('l', 2, "\5\1u\0\0\0"s, ""), malformed));
    EXPECT_TRUE(malformed);
}

} // namespace
} // namespace zor::buswire
