#pragma once
// The calls that make a save durable and visible, replaceable by tests: a
// missing or misplaced fsync shows in no kill, only in the calls a save makes.

#include <functional>

namespace zor {

struct SaveSyscalls {
    // fsync of the written file before the rename, and of its folder after it;
    // of an in-place save's recovery copy and its folder, and of the file.
    std::function<int(int fd)> fsync;
    // The rename of the temporary file over the file, both in the folder dirFd
    // (also that of a recovery copy to its name).
    std::function<int(int dirFd, const char* from, const char* to)> rename;
};

// The calls every save makes: the system's own unless a test replaced them.
SaveSyscalls& saveSyscalls();

// The system's own calls, to put back.
SaveSyscalls systemSaveSyscalls();

} // namespace zor
