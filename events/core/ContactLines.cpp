#include "events/core/ContactLines.h"

#include <cstdio>

namespace zor::events {
namespace {

struct Entry {
    std::string_view date;
    std::string_view text;
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Split as the birthday editor reads a line: byte 6 a blank, no year.
Entry entryOf(std::string_view line)
{
    const std::size_t dateLength = line.size() >= 6 && line[5] == ' ' ? 5 : 10;
    if (line.size() <= dateLength)
        return {line, {}};
    return {line.substr(0, dateLength), trimmed(line.substr(dateLength))};
}

} // namespace

std::string birthLineFor(const ContactDate& date)
{
    char text[16];
    if (date.year)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, *date.year);
    else
        std::snprintf(text, sizeof text, "%02d.%02d", date.day, date.month);
    std::string line = std::string(text) + ' ' + date.name;
    if (date.kind == ContactDate::Kind::Anniversary)
        line += ", годовщина свадьбы";
    return line;
}

bool holdsBirthLine(const std::vector<std::string>& lines, std::string_view line)
{
    const Entry wanted = entryOf(line);
    for (const std::string& l : lines) {
        const Entry e = entryOf(l);
        if (e.date == wanted.date && e.text == wanted.text)
            return true;
    }
    return false;
}

} // namespace zor::events
