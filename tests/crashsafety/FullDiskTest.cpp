// A full disk fails a save before anything of the file changes, whether the
// save replaces the file or writes it in place (with its recovery copy on
// that disk or elsewhere); the error is reported and the old content stays
// whole. The disk is a file system of 1 MB in memory, mounted in a mount
// namespace of the test process's own, which needs root.

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/linux/InPlaceJournal.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "no mount namespace of the test's own: " << std::strerror(errno);
        ASSERT_EQ(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
        if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(disk.path().c_str(), MNT_DETACH);
    }

    // Fills what is left of the disk.
    void fill()
    {
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    test::TempDir disk{"zor-full-disk"};
    bool mounted = false;
};

std::string lines(const char* tag, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += tag + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(FullDisk, TheSaveFailsAndTheOldContentStaysWhole)
{
    struct Case {
        const char* name;
        bool inPlace;
        bool copyOnTheDisk;
    };
    const Case cases[] = {
        {"replaced", false, false},
        {"in place, the recovery copy elsewhere", true, false},
        {"in place, the recovery copy on the full disk", true, true},
    };
    const std::string oldText = lines("old line ", 12000);
    const std::string newText = lines("new, longer line ", 12000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PrivateDataHome elsewhere;
        test::EnvGuard dataHome("XDG_DATA_HOME");
        if (c.copyOnTheDisk) {
            dataHome.set((disk / "data").string());
            fs::create_directories(recoveryFolder());
        }
        const fs::path file = disk / "Zam";
        writeFileAtomically(file, oldText);
        if (c.inPlace)
            fs::create_hard_link(file, disk / "Zam.link");
        fill();

        try {
            writeFileAtomically(file, newText);
            ADD_FAILURE() << "a save on a full disk succeeded";
        } catch (const UnfinishedSaveError& e) {
            ADD_FAILURE() << "the file was changed: " << e.what();
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
        }
        EXPECT_EQ(test::readAll(file), oldText);
        EXPECT_EQ(fs::file_size(file), oldText.size());
        EXPECT_TRUE(!fs::exists(recoveryFolder()) || test::listDir(recoveryFolder()).empty());
        EXPECT_EQ(finishInterruptedSaves(), 0);
        EXPECT_EQ(test::readAll(file), oldText);

        // With room again the same save goes through.
        fs::remove(disk / "filler");
        writeFileAtomically(file, newText);
        EXPECT_EQ(test::readAll(file), newText);
        EXPECT_EQ(fs::hard_link_count(file), c.inPlace ? 2u : 1u);
        for (const std::string& name : test::listDir(disk.path()))
            fs::remove_all(disk / name);
    }
}

} // namespace
