#include "platform/core/Process.h"

#include <system_error>

#include <unistd.h>

namespace zor {

bool isProgramFile(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace zor
