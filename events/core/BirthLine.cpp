#include "events/core/BirthLine.h"

#include "platform/core/TextForms.h"

namespace zor::events {

bool isNameDayLine(std::string_view line)
{
    return line.size() >= 6 && line[5] == ' ';
}

std::optional<BirthLine> splitBirthLine(std::string_view line)
{
    if (line.size() < 6)
        return std::nullopt;
    const auto dm = parseDayMonth(line.substr(0, 5));
    if (!dm)
        return std::nullopt;
    BirthLine out;
    out.dayMonth = *dm;
    if (line[5] == '.') {
        // Bytes 7 to 10, or to the end of a shorter line.
        out.year = settings::parseWholeNumber(line.substr(6, 4));
        if (!out.year)
            return std::nullopt;
        out.text = line.size() > 10 ? line.substr(10) : std::string_view{};
    } else {
        out.text = line.substr(5);
    }
    return out;
}

} // namespace zor::events
