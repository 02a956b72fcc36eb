// A replacing save keeps what the file carries beyond its mode: the access
// control list and the user's extended attributes, and adds none that the
// folder would hand a new file.

#include "platform/core/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

constexpr const char* AccessAcl = "system.posix_acl_access";
constexpr const char* DefaultAcl = "system.posix_acl_default";

struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};
constexpr std::uint16_t UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20;
constexpr std::uint32_t NoId = 0xFFFFFFFF;

// An access control list as the kernel keeps it in its attribute: version 2,
// then each entry's tag, permissions and id, little-endian.
std::string aclBytes(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return bytes;
}

// The user "friend" (the id of nobody) may read and write; the group nothing.
const std::string FriendMayWrite =
    aclBytes({{UserObj, 6, NoId}, {User, 6, 65534}, {GroupObj, 0, NoId}, {Mask, 6, NoId}, {Other, 0, NoId}});

std::optional<std::string> attribute(const fs::path& p, const char* name)
{
    char buffer[1024];
    const ssize_t n = ::getxattr(p.c_str(), name, buffer, sizeof buffer);
    if (n < 0)
        return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

bool set(const fs::path& p, const char* name, const std::string& value)
{
    return ::setxattr(p.c_str(), name, value.data(), value.size(), 0) == 0;
}

struct stat statOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st;
}

class SaveAttributes : public testing::Test {
protected:
    void SetUp() override
    {
        test::writeAll(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        if (!set(file, AccessAcl, FriendMayWrite)) {
            if (errno == ENOTSUP)
                GTEST_SKIP() << "the file system under " << dir.path() << " keeps no access control lists";
            FAIL() << std::strerror(errno);
        }
        ASSERT_TRUE(::removexattr(file.c_str(), AccessAcl) == 0);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0); // the list had set the group bits
    }

    test::TempDir dir;
    fs::path file = dir / "shared.txt";
};

TEST_F(SaveAttributes, TheAccessControlListAndUserAttributesSurviveTheReplacement)
{
    ASSERT_TRUE(set(file, AccessAcl, FriendMayWrite));
    ASSERT_TRUE(set(file, "user.origin", "kept"));
    const struct stat before = statOf(file);
    EXPECT_EQ(before.st_mode & 07777, 0660u); // the group bits show the mask

    writeFileAtomically(file, "new");
    const struct stat after = statOf(file);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not written in place
    EXPECT_EQ(test::readAll(file), "new");
    EXPECT_EQ(attribute(file, AccessAcl), FriendMayWrite); // the group still may do nothing
    EXPECT_EQ(attribute(file, "user.origin"), "kept");
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
}

TEST_F(SaveAttributes, AFileWithoutAListGetsNoneFromItsFolder)
{
    // The folder hands new files a list: the group may read them.
    const std::string inherited =
        aclBytes({{UserObj, 6, NoId}, {User, 6, 65534}, {GroupObj, 4, NoId}, {Mask, 6, NoId}, {Other, 0, NoId}});
    ASSERT_TRUE(set(dir.path(), DefaultAcl, inherited));

    writeFileAtomically(file, "new");
    EXPECT_EQ(test::readAll(file), "new");
    EXPECT_EQ(attribute(file, AccessAcl), std::nullopt);
    EXPECT_EQ(statOf(file).st_mode & 07777, 0600u);
}

} // namespace
