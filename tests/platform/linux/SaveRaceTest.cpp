// A save racing another user who swaps the file for a link to a private
// file of the user's, between the save's look at the path and its write.

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

struct Counts {
    int written = 0;
    int refused = 0; // found a link
    int failed = 0;  // any other error
};

// Saves the shared file while a thread swaps it, by renames, between a file
// of its own (with a second hard link when hardLinked) and a link to target.
Counts saveWhileSwapping(const fs::path& shared, const fs::path& target, bool hardLinked)
{
    const fs::path folder = shared.parent_path();
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        for (int round = 0; !stop; ++round) {
            const fs::path file = folder / "swap-file";
            test::writeAll(file, "theirs");
            if (hardLinked) {
                ::unlink((folder / "swap-second").c_str());
                ::link(file.c_str(), (folder / "swap-second").c_str());
            }
            ::rename(file.c_str(), shared.c_str());
            const fs::path link = folder / "swap-link";
            ::symlink(target.c_str(), link.c_str());
            ::rename(link.c_str(), shared.c_str());
        }
    });
    Counts counts;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 5000 && std::chrono::steady_clock::now() < deadline; ++i) {
        try {
            writeFileAtomically(shared, "mine " + std::to_string(i));
            ++counts.written;
        } catch (const LinkedPathError&) {
            ++counts.refused;
        } catch (const AppError&) {
            ++counts.failed;
        }
    }
    stop = true;
    swapper.join();
    return counts;
}

TEST(SaveRace, ALinkSwappedInDuringSavesNeverGetsItsTargetWritten)
{
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "replaced");
        test::TempDir dir;
        fs::create_directory(dir / "shared");
        fs::create_directory(dir / "private");
        const fs::path target = dir / "private" / "secret";
        test::writeAll(target, "secret");
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        const fs::path shared = dir / "shared" / "events.txt";
        test::writeAll(shared, "shared");

        const Counts counts = saveWhileSwapping(shared, target, hardLinked);
        EXPECT_GT(counts.written, 0);
        EXPECT_GT(counts.written + counts.refused + counts.failed, 1000);

        EXPECT_EQ(test::readAll(target), "secret");
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, 1u);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Every save that got the file wrote it through the folder, leaving no temporary file.
        for (const std::string& name : test::listDir(dir / "shared"))
            EXPECT_NE(name.rfind(".events.txt.", 0), 0u) << name;
    }
}

} // namespace
