#include "events/core/EventFileLimits.h"

#include <utility>

namespace zor::events {

namespace {
std::vector<std::string>& tooLargeFiles()
{
    static std::vector<std::string> files;
    return files;
}
} // namespace

std::size_t countTextLines(const std::string& bytes)
{
    std::size_t lines = 0;
    const std::size_t n = bytes.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\0')
            return lines + (i > start ? 1 : 0);
        if (c != '\r' && c != '\n')
            continue;
        ++lines;
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines + (n > start ? 1 : 0);
}

void noteTooLargeFile(const std::string& path)
{
    tooLargeFiles().push_back(path);
}

std::vector<std::string> takeTooLargeFiles()
{
    return std::exchange(tooLargeFiles(), {});
}

} // namespace zor::events
