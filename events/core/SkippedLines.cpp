#include "events/core/SkippedLines.h"

#include <algorithm>
#include <utility>

namespace zor::events {

namespace {
std::vector<SkippedLines>& notes()
{
    static std::vector<SkippedLines> n;
    return n;
}
} // namespace

void noteSkippedLines(const std::string& path, FileList list, std::size_t count)
{
    if (count == 0)
        return;
    std::vector<SkippedLines>& n = notes();
    const bool known = std::any_of(n.begin(), n.end(),
                                   [&](const SkippedLines& s) { return s.path == path && s.list == list; });
    if (!known)
        n.push_back({path, list, count});
}

std::vector<SkippedLines> takeSkippedLines()
{
    return std::exchange(notes(), {});
}

} // namespace zor::events
