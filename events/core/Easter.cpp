#include "events/core/Easter.h"

#include "events/core/DateLine.h"

namespace zor::events {

using namespace std::chrono;

namespace {

constexpr char OrthodoxLetter = '\xCF'; // "П" in Windows-1251
constexpr char WesternLetter = '\xC7';  // "З"

// Days from 1 January 1970 of a date of the Julian calendar (March or later,
// so the year's leap day lies behind it), by its Julian day number.
sys_days fromJulianCalendar(int y, int m, int d)
{
    const int a = (14 - m) / 12;
    const long long yy = y + 4800 - a;
    const long long mm = m + 12 * a - 3;
    const long long jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
    return sys_days{days{jdn - 2440588}};
}

sys_days orthodoxEaster(int y)
{
    const int a = y % 4, b = y % 7, c = y % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    return fromJulianCalendar(y, month, day);
}

sys_days westernEaster(int y)
{
    const int a = y % 19, b = y / 100, c = y % 100;
    const int d = b / 4, e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return sys_days{year{y} / month / day};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

sys_days easterSunday(Church church, int y)
{
    return church == Church::Orthodox ? orthodoxEaster(y) : westernEaster(y);
}

char easterLetter(Church church)
{
    return church == Church::Orthodox ? OrthodoxLetter : WesternLetter;
}

std::optional<Church> churchOfLetter(char byte)
{
    if (byte == OrthodoxLetter)
        return Church::Orthodox;
    if (byte == WesternLetter)
        return Church::Western;
    return std::nullopt;
}

std::optional<EasterLine> splitEasterLine(std::string_view line)
{
    if (line.size() < 3 || (line[1] != '+' && line[1] != '-'))
        return std::nullopt;
    const auto church = churchOfLetter(line[0]);
    if (!church)
        return std::nullopt;
    std::size_t end = 2;
    int n = 0;
    while (end < line.size() && isDigit(line[end]) && end < 5)
        n = n * 10 + (line[end++] - '0');
    if (end == 2 || (end < line.size() && line[end] != ' '))
        return std::nullopt;
    EasterLine out;
    out.church = *church;
    out.days = line[1] == '-' ? -n : n;
    out.description = end < line.size() ? line.substr(end + 1) : std::string_view{};
    return out;
}

bool looksLikeEasterLine(std::string_view line)
{
    return !line.empty() && churchOfLetter(line[0]) && weekdayOfAbbreviation(line.substr(0, 2)) == 0;
}

sys_days easterEventDate(year_month_day today, Church church, int offset)
{
    // A date far before its Easter may be past even in next year's round;
    // three rounds cover the 999 days a line can hold.
    int y = static_cast<int>(today.year());
    sys_days date = easterSunday(church, y) + days{offset};
    while (date < sys_days{today})
        date = easterSunday(church, ++y) + days{offset};
    return date;
}

} // namespace zor::events
