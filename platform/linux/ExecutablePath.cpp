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

} // namespace zor
