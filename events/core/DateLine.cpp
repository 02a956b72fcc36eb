#include "events/core/DateLine.h"

#include "platform/core/Cp1251.h"
#include "settings/core/TextForms.h"

#include <array>

namespace zor::events {

unsigned weekdayOfAbbreviation(std::string_view twoBytes)
{
    // Monday first, so the index is the weekday number less one.
    static const std::array<std::string, 7> abbreviations = [] {
        std::array<std::string, 7> a;
        const std::array<std::string_view, 7> utf8{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = cp1251::fromUtf8(utf8[i]).bytes;
        return a;
    }();
    for (std::size_t i = 0; i < abbreviations.size(); ++i)
        if (twoBytes == abbreviations[i])
            return static_cast<unsigned>(i + 1);
    return 0;
}

std::optional<DateLine> splitDateLine(std::string_view line)
{
    DateLine out;
    if (!line.empty() && line[0] == ' ') {
        // FixedDate: the second byte is never examined.
        const std::string_view r = line.substr(std::min<std::size_t>(2, line.size()));
        if (r.size() < 6)
            return std::nullopt;
        const auto dm = parseDayMonth(r.substr(0, 5));
        if (!dm)
            return std::nullopt;
        out.kind = DateLine::Kind::Fixed;
        out.dayMonth = *dm;
        if (r[5] == '.') {
            out.year = settings::parseWholeNumber(r.substr(6, 4));
            if (!out.year)
                return std::nullopt;
            out.description = r.size() > 10 ? r.substr(10) : std::string_view{};
        } else {
            out.description = r.substr(5);
        }
        return out;
    }
    if (line.size() < 7)
        return std::nullopt;
    out.kind = DateLine::Kind::Floating;
    out.weekday = weekdayOfAbbreviation(line.substr(0, 2));
    const auto dm = parseDayMonth(line.substr(2, 5));
    if (out.weekday == 0 || !dm)
        return std::nullopt;
    out.dayMonth = *dm;
    out.description = line.size() > 8 ? line.substr(8) : std::string_view{};
    return out;
}

} // namespace zor::events
