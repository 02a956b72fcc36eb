#include "events/core/DateLine.h"

#include "events/core/BirthLine.h"
#include "platform/core/Cp1251.h"

#include <algorithm>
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

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "dd.MM" or "dd.MM.yyyy" with four digits of year, then a blank or the end.
std::optional<DateLine> splitWithoutBlanks(std::string_view line)
{
    const auto dm = parseDayMonth(line.substr(0, 5));
    if (!dm)
        return std::nullopt;
    DateLine out;
    out.kind = DateLine::Kind::Fixed;
    out.dayMonth = *dm;
    std::size_t end = 5;
    if (line.size() > 5 && line[5] == '.') {
        if (line.size() < 10 || !isDigit(line[6]) || !isDigit(line[7]) || !isDigit(line[8]) || !isDigit(line[9]))
            return std::nullopt;
        out.year = (line[6] - '0') * 1000 + (line[7] - '0') * 100 + (line[8] - '0') * 10 + (line[9] - '0');
        end = 10;
    }
    if (line.size() > end && line[end] != ' ')
        return std::nullopt;
    out.description = line.substr(end);
    return out;
}

} // namespace

std::optional<DateLine> splitDateLine(std::string_view line)
{
    if (beginsWithDigit(line))
        return splitWithoutBlanks(line);
    DateLine out;
    if (!line.empty() && line[0] == ' ') {
        // FixedDate: the second byte is never examined; from the third on it
        // is laid out as a birthday line, a date with or without year, then
        // the text with its separating byte.
        const auto fixed = splitBirthLine(line.substr(std::min<std::size_t>(2, line.size())));
        if (!fixed)
            return std::nullopt;
        out.kind = DateLine::Kind::Fixed;
        out.dayMonth = fixed->dayMonth;
        out.year = fixed->year;
        out.description = fixed->text;
        return out;
    }
    if (looksLikeEasterLine(line)) {
        const auto easter = splitEasterLine(line);
        if (!easter)
            return std::nullopt;
        out.kind = DateLine::Kind::Easter;
        out.church = easter->church;
        out.easterDays = easter->days;
        out.description = easter->description;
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
