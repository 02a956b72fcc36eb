#include "events/core/BirthSearch.h"

namespace zor::events {

std::string searchDateText(std::string_view line)
{
    if (line.size() < 6)
        return std::string(line);
    return std::string(line.substr(0, line[5] == '.' ? 10 : 6));
}

std::vector<std::string> searchBirthLines(const std::vector<std::string>& lines, std::string_view text)
{
    std::vector<std::string> found;
    if (text.empty())
        return found;
    for (const std::string& line : lines)
        if (std::string_view(line).find(text) != std::string_view::npos)
            found.push_back(searchDateText(line));
    return found;
}

} // namespace zor::events
