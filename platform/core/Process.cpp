#include "platform/core/Process.h"

#include <system_error>

namespace zor {

bool setCurrentDirectory(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    return !ec;
}

} // namespace zor
