// The small D-Bus client's address parsing and answer reading; its talk with
// a real bus is in LogindPowerTest.

#include "platform/qt/BusWire.h"

#include <gtest/gtest.h>

namespace zor::buswire {
namespace {

TEST(BusWire, AddressesGiveTheirUnixEndpointsInOrder)
{
    struct Case {
        const char* address;
        std::vector<Endpoint> endpoints;
    } const cases[] = {
        {"unix:path=/run/dbus/system_bus_socket", {{"/run/dbus/system_bus_socket", false}}},
        {"unix:path=/tmp/%D0%97%20bus,guid=0123abcd", {{"/tmp/\xD0\x97 bus", false}}},
        {"unix:guid=1,abstract=/tmp/dbus-x", {{"/tmp/dbus-x", true}}},
        {"tcp:host=localhost,port=5;unix:path=/a;unix:abstract=b", {{"/a", false}, {"b", true}}},
        {"unix:tmpdir=/tmp", {}},
        {"unix:path=/bad%2", {}},
        {"unix:path=/bad%zz", {}},
        {"unix:path=", {}},
        {"unixexec:path=/bin/x", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAddress(c.address), c.endpoints) << c.address;
}

std::vector<std::uint8_t> le32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> str(const std::string& s)
{
    std::vector<std::uint8_t> out = le32(static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
    return out;
}

TEST(BusWire, AnswersAreReadOnlyWhenWellFormed)
{
    Reply r;
    r.signature = "s";
    r.body = str("yes");
    EXPECT_EQ(r.firstString(), "yes");
    EXPECT_EQ(r.firstBool(), std::nullopt) << "a string is no boolean";
    r.body = le32(3) + std::vector<std::uint8_t>{'y', 'e', 's', 'x'}; // no NUL after it
    EXPECT_EQ(r.firstString(), std::nullopt);
    r.body = le32(100) + std::vector<std::uint8_t>{'y', 0};
    EXPECT_EQ(r.firstString(), std::nullopt);

    r.signature = "b";
    r.body = le32(1);
    EXPECT_EQ(r.firstBool(), true);
    r.body = le32(2);
    EXPECT_EQ(r.firstBool(), std::nullopt);
    r.bigEndian = true;
    r.body = {0, 0, 0, 1};
    EXPECT_EQ(r.firstBool(), true);
    r.bigEndian = false;

    r.signature = "as";
    // Each string begins on four bytes: "a" takes 6 bytes and 2 of padding,
    // "bc" 7; the length counts from the first string to the end of the last.
    r.body = le32(15) + str("a") + std::vector<std::uint8_t>{0, 0} + str("bc");
    EXPECT_EQ(r.firstStrings(), (std::vector<std::string>{"a", "bc"}));
    r.body = le32(40) + str("a");
    EXPECT_EQ(r.firstStrings(), std::nullopt) << "array longer than the body";

    r.error = true;
    r.signature = "s";
    r.body = str("yes");
    EXPECT_EQ(r.firstString(), std::nullopt) << "an error answers nothing";
}

TEST(BusWire, CallsAreMarshalledWithTheirFieldsAndArguments)
{
    const std::vector<std::uint8_t> m =
        marshal({"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PowerOff",
                 {false}},
                7);
    ASSERT_GE(m.size(), 16u);
    EXPECT_EQ(m[0], 'l');
    EXPECT_EQ(m[1], 1); // a method call
    EXPECT_EQ(m[3], 1); // protocol version
    EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 4, m.begin() + 8), le32(4)) << "body: one boolean";
    EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 8, m.begin() + 12), le32(7)) << "serial";
    const std::uint32_t fields = m[12] | m[13] << 8 | m[14] << 16 | static_cast<std::uint32_t>(m[15]) << 24;
    const std::size_t bodyAt = (16 + fields + 7) / 8 * 8;
    ASSERT_EQ(m.size(), bodyAt + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + static_cast<std::ptrdiff_t>(bodyAt), m.end()), le32(0));
    const std::string header(m.begin() + 16, m.begin() + static_cast<std::ptrdiff_t>(16 + fields));
    for (const char* part : {"/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PowerOff"})
        EXPECT_NE(header.find(part), std::string::npos) << part;
    // The signature field: code 8, type "g", then "b".
    EXPECT_NE(header.find(std::string("\x08\x01g\x00\x01" "b\x00", 7)), std::string::npos);
}

} // namespace
} // namespace zor::buswire
