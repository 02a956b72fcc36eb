#include "events/core/BirthSearch.h"

#include "platform/core/Utf8Form.h"

namespace zor::events {

std::string searchDateText(std::string_view line)
{
    if (line.size() < 6)
        return std::string(line);
    return std::string(line.substr(0, line[5] == '.' ? 10 : 6));
}

namespace {

// Whether the line holds the text as whole characters: a character carried
// from a UTF-8 file (platform/core/Utf8Form.h) is matched only whole, and its
// own bytes, which are Windows-1251 letters too, match nothing.
bool holds(std::string_view line, std::string_view text)
{
    if (line.find(utf8form::Mark) == std::string_view::npos)
        return line.find(text) != std::string_view::npos;
    for (std::size_t i = 0; i + text.size() <= line.size(); i += utf8form::charLength(line, i)) {
        if (line.compare(i, text.size(), text) != 0)
            continue;
        std::size_t end = i;
        while (end < i + text.size())
            end += utf8form::charLength(line, end);
        if (end == i + text.size())
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> searchBirthLines(const std::vector<std::string>& lines, std::string_view text)
{
    std::vector<std::string> found;
    if (text.empty())
        return found;
    for (const std::string& line : lines)
        if (holds(line, text))
            found.push_back(searchDateText(line));
    return found;
}

} // namespace zor::events
