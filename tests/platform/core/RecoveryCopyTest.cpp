#include "platform/core/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zor {
namespace {

using namespace std::string_literals;

constexpr std::string_view Magic = "ZORSAVE1";

std::string whole(std::string_view magic, const recoverycopy::Target& target, std::string_view content)
{
    const recoverycopy::Frame f = recoverycopy::frame(magic, target, content);
    return f.head + std::string(content) + f.tail;
}

// A copy as the program has written it all along (little-endian numbers,
// FNV-1a over all before the checksum): copies left by an older build must
// still be read, and a new build must write the same bytes.
TEST(RecoveryCopy, KeepsTheBytesOfCopiesAlreadyOnDisk)
{
    const std::string onDisk = "ZORSAVE1"s + "\x01\x08\0\0\0\0\0\0"s + "\x2a\0\0\0\0\0\0\0"s + "\x08\0\0\0\0\0\0\0"s
                               + "\x04\0\0\0\0\0\0\0"s + "/h/a.txt" + "new\n" + "\xe2\x4a\x5e\x44\xb1\x49\xb8\xe1"s;
    EXPECT_EQ(whole(Magic, {0x801, 42, "/h/a.txt"}, "new\n"), onDisk);

    const auto parsed = recoverycopy::parse(Magic, onDisk);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->target.device, 0x801u);
    EXPECT_EQ(parsed->target.inode, 42u);
    EXPECT_EQ(parsed->target.path, "/h/a.txt");
    EXPECT_EQ(parsed->content, "new\n");
}

TEST(RecoveryCopy, ReadsBackWhatItWrote)
{
    const struct {
        const char* name;
        recoverycopy::Target target;
        std::string content;
    } cases[] = {
        {"empty content", {1, 2, "/a"}, ""},
        {"content with NUL and CR", {3, 4, "/b"}, "a\0b\r\n"s},
        {"UTF-8 path", {5, 6, "C:\\Users\\Я\\Зам"}, "\xC0\xFF"},
        {"largest identity", {UINT64_MAX, UINT64_MAX - 1, "/c"}, std::string(70000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = whole(Magic, c.target, c.content);
        const auto parsed = recoverycopy::parse(Magic, bytes);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->target.device, c.target.device);
        EXPECT_EQ(parsed->target.inode, c.target.inode);
        EXPECT_EQ(parsed->target.path, c.target.path);
        EXPECT_EQ(parsed->content, c.content);
    }
}

// A copy cut short anywhere, with any one byte changed, or with a byte more
// is no copy: its file is left as it is.
TEST(RecoveryCopy, RefusesEveryTornCopy)
{
    const std::string bytes = whole(Magic, {0x801, 42, "/h/Zam"}, "text\nmore");
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(recoverycopy::parse(Magic, std::string_view(bytes).substr(0, length))) << "cut at " << length;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        EXPECT_FALSE(recoverycopy::parse(Magic, changed)) << "byte " << at;
    }
    EXPECT_FALSE(recoverycopy::parse(Magic, bytes + "x"));
}

TEST(RecoveryCopy, ReadsOnlyItsOwnSystemsFormat)
{
    const std::string other = whole("ZORSAVEW", {1, 2, "/a"}, "text");
    EXPECT_TRUE(recoverycopy::parse("ZORSAVEW", other));
    EXPECT_FALSE(recoverycopy::parse(Magic, other));
}

// One name a file, from its identity alone: the newer save's copy replaces
// the older one's.
TEST(RecoveryCopy, NamesTheCopyAfterTheFile)
{
    EXPECT_EQ(recoverycopy::nameFor(0x801, 0x1234abcd), "801-1234abcd.save");
    EXPECT_EQ(recoverycopy::nameFor(0, UINT64_MAX), "0-ffffffffffffffff.save");
    EXPECT_NE(recoverycopy::nameFor(1, 23), recoverycopy::nameFor(12, 3));
    EXPECT_TRUE(recoverycopy::nameFor(7, 7).ends_with(recoverycopy::Suffix));
}

} // namespace
} // namespace zor
