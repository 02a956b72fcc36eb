#include "events/core/EditorLines.h"

#include "platform/core/Utf8Form.h"

#include "events/core/DateLine.h"
#include "events/core/EventDates.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

namespace zor::events {

namespace {

bool isLeap(int year)
{
    return std::chrono::year(year).is_leap();
}

bool isDate(int year, unsigned month, unsigned day)
{
    if (year < 1 || year > 9999)
        return false;
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day))
        .ok();
}

// "dd.MM" in the given year, 29 February of a year without it in the next leap year.
std::optional<EditorDate> readDayMonth(std::string_view bytes, int currentYear)
{
    const auto dm = parseDayMonth(bytes);
    if (!dm)
        return std::nullopt;
    int year = currentYear;
    if (dm->day == 29 && dm->month == 2)
        while (!isLeap(year))
            ++year;
    if (!isDate(year, dm->month, dm->day))
        return std::nullopt;
    return EditorDate{year, dm->month, dm->day};
}

// "dd.MM.yyyy", four digits of year.
std::optional<EditorDate> readFullDate(std::string_view bytes)
{
    if (bytes.size() != 10 || bytes[5] != '.')
        return std::nullopt;
    const auto dm = parseDayMonth(bytes.substr(0, 5));
    if (!dm)
        return std::nullopt;
    int year = 0;
    for (char c : bytes.substr(6)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + (c - '0');
    }
    if (!isDate(year, dm->month, dm->day))
        return std::nullopt;
    return EditorDate{year, dm->month, dm->day};
}

std::string_view from(std::string_view s, std::size_t index)
{
    return index < s.size() ? s.substr(index) : std::string_view{};
}

std::string twoDigits(unsigned n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", n % 100);
    return buf;
}

std::string dateText(EditorDate d, bool withYear)
{
    std::string s = twoDigits(d.day) + "." + twoDigits(d.month);
    if (withYear) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", d.year % 10000);
        s += ".";
        s += buf;
    }
    return s;
}

} // namespace

std::string joinLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Byte 0A that carries a character of a UTF-8 file is that character.
        if (const std::size_t carried = utf8form::charLength(text, i); carried > 1) {
            out += text.substr(i, carried);
            i += carried - 1;
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n' && utf8form::charLength(text, i + 1) == 1)
                ++i;
            out += ' ';
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool isBlankText(std::string_view text)
{
    return text.find_first_not_of(std::string_view(" \t\r\n\xa0")) == std::string_view::npos;
}

BirthEditorLine readBirthLineForEditor(std::string_view line, int currentYear)
{
    BirthEditorLine out;
    if (line.size() < 6) {
        out.error = EditorReadError::TooShort;
        return out;
    }
    out.withYear = line[5] != ' ';
    out.text = std::string(from(line, out.withYear ? 11 : 6));
    out.dateBytes = std::string(line.substr(0, out.withYear ? 10 : 5));
    out.date = out.withYear ? readFullDate(out.dateBytes) : readDayMonth(out.dateBytes, currentYear);
    if (!out.date)
        out.error = EditorReadError::NotADate;
    return out;
}

std::string buildBirthLine(EditorDate date, bool withYear, std::string_view text)
{
    return dateText(date, withYear) + " " + joinLines(text);
}

DateEditorLine readDateLineForEditor(std::string_view line, int currentYear)
{
    DateEditorLine out;
    const std::string_view rest = from(line, 2);
    if (beginsWithDigit(line) || (!line.empty() && line[0] == ' ')) {
        // After its two blanks a fixed date reads as a birthday line does;
        // one written without them, from the first byte on. "OK" writes it
        // back with them.
        const std::string_view date = beginsWithDigit(line) ? line : rest;
        BirthEditorLine fixed = readBirthLineForEditor(date, currentYear);
        out.error = fixed.error;
        out.withYear = fixed.withYear;
        out.text = std::move(fixed.text);
        out.date = fixed.date;
        out.dateBytes = std::move(fixed.dateBytes);
        return out;
    }

    if (looksLikeEasterLine(line)) {
        if (const auto easter = splitEasterLine(line)) {
            out.easter = true;
            out.orthodox = easter->church == Church::Orthodox;
            out.easterDays = easter->days;
            out.text = std::string(easter->description);
            return out;
        }
    }

    out.floating = true;
    out.weekDay = static_cast<int>(weekdayOfAbbreviation(line.substr(0, std::min<std::size_t>(2, line.size())))) - 1;
    out.text = std::string(rest.size() >= 6 && rest[5] == ' ' ? from(rest, 6) : from(rest, 11));
    if (line.size() >= 7) {
        const std::string_view month = line.substr(5, 2);
        for (unsigned m = 1; m <= 12; ++m)
            if (month == twoDigits(m))
                out.month = static_cast<int>(m) - 1;
    }
    if (line.size() >= 4) {
        static constexpr std::array<std::pair<std::string_view, int>, 6> starts{
            {{"01", 0}, {"08", 1}, {"15", 2}, {"22", 3}, {"24", 4}, {"25", 4}}};
        for (const auto& [bytes, week] : starts)
            if (line.substr(2, 2) == bytes)
                out.week = week;
    }
    return out;
}

std::string buildEasterDateLine(bool orthodox, int days, std::string_view text)
{
    std::string line(1, easterLetter(orthodox ? Church::Orthodox : Church::Western));
    line += days < 0 ? '-' : '+';
    line += std::to_string(days < 0 ? -days : days);
    return line + " " + joinLines(text);
}

std::string buildFixedDateLine(EditorDate date, bool withYear, std::string_view text)
{
    return "  " + dateText(date, withYear) + " " + joinLines(text);
}

unsigned lastWeekStartDay(int month)
{
    switch (month) {
    case 0: case 2: case 4: case 6: case 7: case 9: case 11:
        return 25;
    case 1:
        return 22;
    default:
        return 24;
    }
}

FloatingBuild buildFloatingDateLine(int weekDay, int week, int month, std::string_view text)
{
    // Windows-1251 bytes of "Пн" to "Вс".
    static constexpr std::array<std::string_view, 7> abbreviations{
        "\xcf\xed", "\xc2\xf2", "\xd1\xf0", "\xd7\xf2", "\xcf\xf2", "\xd1\xe1", "\xc2\xf1"};
    static constexpr std::array<unsigned, 4> weekStarts{1, 8, 15, 22};
    FloatingBuild out;
    if (weekDay < 0 || weekDay > 6) {
        out.choice = FloatingChoice::NoWeekDay;
        return out;
    }
    if (week < 0 || week > 4) {
        out.choice = FloatingChoice::NoWeek;
        return out;
    }
    if (month < 0 || month > 11) {
        out.choice = FloatingChoice::NoMonth;
        return out;
    }
    const unsigned start = week < 4 ? weekStarts[static_cast<std::size_t>(week)] : lastWeekStartDay(month);
    out.line = std::string(abbreviations[static_cast<std::size_t>(weekDay)]) + twoDigits(start) + "."
               + twoDigits(static_cast<unsigned>(month) + 1) + " " + joinLines(text);
    return out;
}

} // namespace zor::events
