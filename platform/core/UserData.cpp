#include "platform/core/UserData.h"

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"

#include <string>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

namespace {

// Copies one sample unless its name is taken; a sample that cannot be read or
// written is skipped: the program starts without it, as without any sample.
void seed(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // Only a name that is surely free is taken (a folder that cannot be
    // looked into reads as none, not as not found).
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found)
        return;
    std::string bytes;
    if (!readRegularFile(from, bytes))
        return;
    try {
        writeFileAtomically(to, bytes);
    } catch (const AppError&) {
    }
}

} // namespace

fs::path chooseUserDataDir(const fs::path& programDir, bool programDirWritable, const fs::path& perUserDir)
{
    if (programDirWritable)
        return programDir;
    std::error_code ec;
    fs::create_directories(perUserDir, ec);
    if (!fs::is_directory(perUserDir, ec))
        return programDir;
    for (const char* name : SeededSamples)
        seed(programDir / name, perUserDir / name);
    return perUserDir;
}

} // namespace zor
