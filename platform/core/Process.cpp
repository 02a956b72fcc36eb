#include "platform/core/Process.h"

#include <system_error>

namespace zor {

std::filesystem::path executablePath()
{
    // The kernel keeps the running image's path; argv[0] may be relative or a bare name.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::filesystem::path executableDir()
{
    return executablePath().parent_path();
}

bool setCurrentDirectory(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    return !ec;
}

} // namespace zor
