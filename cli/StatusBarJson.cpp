#include "cli/StatusBarJson.h"

#include <algorithm>
#include <cstdio>

namespace zor::list {

std::string jsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string statusBarJson(const std::vector<ListedLine>& lines, std::int32_t lookAheadDays)
{
    std::size_t today = 0;
    std::int32_t nearest = lookAheadDays + 1;
    std::string tooltip;
    for (const ListedLine& l : lines) {
        today += l.daysLeft == 0;
        nearest = std::min(nearest, l.daysLeft);
        if (!tooltip.empty())
            tooltip += '\n';
        tooltip += l.text;
    }
    const char* cls = today ? "today" : lines.empty() ? "none" : "soon";
    const std::int64_t span = std::int64_t{lookAheadDays} + 1;
    const std::int64_t percentage = lines.empty() ? 0 : (100 * (span - nearest) + span / 2) / span;
    return "{\"text\":" + jsonString(today ? std::to_string(today) : "") + ",\"tooltip\":" + jsonString(tooltip)
           + ",\"class\":\"" + cls + "\",\"percentage\":" + std::to_string(percentage) + "}\n";
}

} // namespace zor::list
