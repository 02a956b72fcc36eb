#include "platform/core/UserData.h"

#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

namespace {

// Copies one file unless its name is taken; a file that cannot be read or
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

bool isCarriedOverFile(std::string_view name)
{
    if (name == "Bud.dat" || name == "Zam")
        return true;
    constexpr std::string_view numbered = "Zam.";
    if (!name.starts_with(numbered) || name.size() == numbered.size())
        return false;
    return std::all_of(name.begin() + numbered.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

fs::path chooseUserDataDir(const fs::path& programDir, const fs::path& perUserDir)
{
    std::error_code ec;
    fs::create_directories(perUserDir, ec);
    if (!fs::is_directory(perUserDir, ec))
        return programDir;
    for (const char* name : SeededSamples)
        seed(programDir / name, perUserDir / name);
    // What an earlier version wrote beside the executable; the originals stay.
    for (fs::directory_iterator it(programDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (isCarriedOverFile(utf8Of(name)))
            seed(it->path(), perUserDir / name);
    }
    return perUserDir;
}

} // namespace zor
