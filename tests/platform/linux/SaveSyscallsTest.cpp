// What makes a save durable: the written file synced before the rename
// that shows it, the folder after it. A kill cannot show a missing sync, so
// the calls are recorded.

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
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

// Records every call, the sync of a file with its length then, and fails
// the file's sync when told to; the system's calls come back at the end.
class RecordedCalls {
public:
    RecordedCalls()
    {
        const SaveSyscalls system = systemSaveSyscalls();
        saveSyscalls() = {[this, system](int fd) {
                              struct stat st {};
                              ::fstat(fd, &st);
                              if (S_ISDIR(st.st_mode)) {
                                  calls.push_back("sync folder");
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
                              calls.push_back(std::string("rename to ") + to);
                              return system.rename(dirFd, from, to);
                          }};
    }
    ~RecordedCalls() { saveSyscalls() = systemSaveSyscalls(); }
    RecordedCalls(const RecordedCalls&) = delete;
    RecordedCalls& operator=(const RecordedCalls&) = delete;

    Calls calls;
    bool failFileSync = false;
};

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
         {"sync file of 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path file = dir / "a.txt";
        c.prepare(file);
        RecordedCalls recorded;
        writeFileAtomically(file, "bytes");
        EXPECT_EQ(recorded.calls, c.calls);
        EXPECT_EQ(test::readAll(file), "bytes");
    }
}

TEST(SaveSyscalls, AFailedSyncOfTheFileFailsTheSaveBeforeTheRename)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        test::TempDir dir;
        const fs::path file = dir / "a.txt";
        test::writeAll(file, "old");
        if (inPlace)
            fs::create_hard_link(file, dir / "b.txt");
        RecordedCalls recorded;
        recorded.failFileSync = true;
        try {
            writeFileAtomically(file, "bytes");
            ADD_FAILURE() << "a save whose sync failed succeeded";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
        }
        EXPECT_EQ(recorded.calls, Calls{"sync file of 5"});
        if (!inPlace) {
            EXPECT_EQ(test::readAll(file), "old");
            EXPECT_EQ(test::listDir(dir.path()), Calls{"a.txt"});
        }
    }
}

} // namespace
