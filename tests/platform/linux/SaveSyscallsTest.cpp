// What makes a save durable: the written file synced before the rename
// that shows it, the folder after it; for a save in place, its recovery copy
// synced and in place before the file is touched. A kill cannot show a
// missing sync, so the calls are recorded.

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/linux/InPlaceJournal.h"
#include "platform/linux/SaveSyscalls.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

// Whether the descriptor's file lies in the folder of the recovery copies.
bool inRecoveryFolder(int fd)
{
    std::error_code ec;
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    const fs::path folder = fs::weakly_canonical(recoveryFolder(), ec);
    return opened == folder || opened.parent_path() == folder;
}

// Records every call, the sync of a file with its length then, and fails
// the sync of the saved file (never that of a recovery copy) or of a
// recovery copy when told to; the system's calls come back at the end.
class RecordedCalls {
public:
    RecordedCalls()
    {
        const SaveSyscalls system = systemSaveSyscalls();
        saveSyscalls() = {[this, system](int fd) {
                              struct stat st {};
                              ::fstat(fd, &st);
                              const bool recovery = inRecoveryFolder(fd);
                              if (S_ISDIR(st.st_mode)) {
                                  calls.push_back(recovery ? "sync recovery folder" : "sync folder");
                              } else if (recovery) {
                                  calls.push_back("sync recovery copy");
                                  if (failCopySync) {
                                      errno = EIO;
                                      return -1;
                                  }
                              } else {
                                  calls.push_back("sync file of " + std::to_string(st.st_size));
                                  if (failFileSync) {
                                      errno = EIO;
                                      return -1;
                                  }
                              }
                              return system.fsync(fd);
                          },
                          [this, system](int dirFd, const char* from, const char* to) {
                              calls.push_back(inRecoveryFolder(dirFd) ? std::string("rename recovery copy")
                                                                      : std::string("rename to ") + to);
                              return system.rename(dirFd, from, to);
                          }};
    }
    ~RecordedCalls() { saveSyscalls() = systemSaveSyscalls(); }
    RecordedCalls(const RecordedCalls&) = delete;
    RecordedCalls& operator=(const RecordedCalls&) = delete;

    Calls calls;
    bool failFileSync = false;
    bool failCopySync = false;
};

// The recovery copies left over; none unless a save failed midway.
Calls recoveryCopies()
{
    return fs::exists(recoveryFolder()) ? test::listDir(recoveryFolder()) : Calls{};
}

TEST(SaveSyscalls, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        Calls calls;
    };
    const Case cases[] = {
        {"a new file", [](const fs::path&) {}, {"sync file of 5", "rename to a.txt", "sync folder"}},
        {"a file replaced", [](const fs::path& f) { test::writeAll(f, "old"); },
         {"sync file of 5", "rename to a.txt", "sync folder"}},
        {"a hard-linked file written in place",
         [](const fs::path& f) {
             test::writeAll(f, "old");
             fs::create_hard_link(f, f.parent_path() / "b.txt");
         },
         {"sync recovery copy", "rename recovery copy", "sync recovery folder", "sync file of 5",
          "sync recovery folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::PrivateDataHome data;
        test::TempDir dir;
        const fs::path file = dir / "a.txt";
        c.prepare(file);
        RecordedCalls recorded;
        writeFileAtomically(file, "bytes");
        EXPECT_EQ(recorded.calls, c.calls);
        EXPECT_EQ(test::readAll(file), "bytes");
        EXPECT_EQ(recoveryCopies(), Calls{});
    }
}

TEST(SaveSyscalls, AFailedSyncOfTheFileFailsTheSaveBeforeTheRename)
{
    test::TempDir dir;
    const fs::path file = dir / "a.txt";
    test::writeAll(file, "old");
    RecordedCalls recorded;
    recorded.failFileSync = true;
    try {
        writeFileAtomically(file, "bytes");
        ADD_FAILURE() << "a save whose sync failed succeeded";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
    }
    EXPECT_EQ(recorded.calls, Calls{"sync file of 5"});
    EXPECT_EQ(test::readAll(file), "old");
    EXPECT_EQ(test::listDir(dir.path()), Calls{"a.txt"});
}

// In place: a recovery copy that cannot be made durable fails the save
// before the file changes; a sync of the file that fails after its write
// leaves the copy, from which the next start finishes the save.
TEST(SaveSyscalls, AFailedSyncInPlaceLeavesTheFileOldOrItsCopyForTheNextStart)
{
    for (const bool copyFails : {true, false}) {
        SCOPED_TRACE(copyFails ? "the recovery copy's sync fails" : "the file's sync fails");
        const test::PrivateDataHome data;
        test::TempDir dir;
        const fs::path file = dir / "a.txt";
        test::writeAll(file, "old");
        fs::create_hard_link(file, dir / "b.txt");
        {
            RecordedCalls recorded;
            recorded.failCopySync = copyFails;
            recorded.failFileSync = !copyFails;
            try {
                writeFileAtomically(file, "bytes");
                ADD_FAILURE() << "a save whose sync failed succeeded";
            } catch (const UnfinishedSaveError& e) {
                EXPECT_FALSE(copyFails) << e.what();
                EXPECT_EQ(std::string(e.what()), "Файл записан не полностью: " + file.string()
                                                     + ". Новое содержимое сохранено и будет записано в него "
                                                       "при следующем запуске программы");
            } catch (const AppError& e) {
                EXPECT_TRUE(copyFails) << e.what();
                EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
            }
            if (copyFails) {
                EXPECT_EQ(recorded.calls, Calls{"sync recovery copy"});
            } else {
                EXPECT_EQ(recorded.calls, (Calls{"sync recovery copy", "rename recovery copy", "sync recovery folder",
                                                 "sync file of 5"}));
            }
        }
        EXPECT_EQ(recoveryCopies().size(), copyFails ? 0u : 1u);
        EXPECT_EQ(finishInterruptedSaves(), copyFails ? 0 : 1);
        EXPECT_EQ(test::readAll(file), copyFails ? "old" : "bytes");
        EXPECT_EQ(recoveryCopies(), Calls{});
        EXPECT_EQ(test::listDir(dir.path()), (Calls{"a.txt", "b.txt"}));
    }
}

} // namespace
