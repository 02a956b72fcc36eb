#include "events/core/ICalendarText.h"

namespace zor::events {

std::string escapeCalendarText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r': break; // only in a CR LF pair, which the line feed stands for
        default: out += c;
        }
    }
    return out;
}

void appendContentLine(std::string& out, std::string_view line)
{
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    // A folded piece begins with the blank, which counts among its octets.
    std::size_t room = MaxContentLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && continuation(line[cut]))
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = MaxContentLineOctets - 1;
    }
    out.append(line);
    out += "\r\n";
}

} // namespace zor::events
