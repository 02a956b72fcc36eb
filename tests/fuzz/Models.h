#pragma once
// Plain models of the event files' rules, written byte by byte and day by day
// without the program's own parsing code, for the fuzz targets to hold the
// program's parsers against.

#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::fuzz {

// The scans' reader over units of the file: CR LF or a lone LF ends a line,
// 1A or the end of the file ends the content, at most 399 bytes a line (a
// unit that would cross the limit is dropped and the rest is the next line),
// the first empty line ends the content. unit(b, i) gives the bytes the unit
// at i stands for in a line and moves i past it.
template <typename Unit>
std::vector<std::string> modelLinesOfUnits(std::string_view b, Unit unit)
{
    std::vector<std::string> lines;
    std::string cur;
    std::size_t i = 0;
    for (;;) {
        if (i == b.size() || b[i] == '\x1A') {
            if (!cur.empty())
                lines.push_back(cur);
            return lines;
        }
        bool ends = false;
        std::string bytes;
        if (b[i] == '\n') {
            ++i;
            ends = true;
        } else if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
            i += 2;
            ends = true;
        } else {
            bytes = unit(b, i);
        }
        if (ends) {
            if (cur.empty())
                return lines;
            lines.push_back(cur);
            cur.clear();
        } else if (cur.size() + bytes.size() > 399) {
            lines.push_back(cur); // the unit past the limit is lost
            cur.clear();
        } else {
            cur += bytes;
        }
    }
}

// The scans' reader on a Windows-1251 file: each byte a unit of its own.
inline std::vector<std::string> modelEventLines(std::string_view b)
{
    return modelLinesOfUnits(b, [](std::string_view s, std::size_t& i) { return std::string(1, s[i++]); });
}

// Whether a file reads as UTF-8: the mark, or valid UTF-8 with a byte above
// 7F; modelled on the decoder, not on the detector.
inline bool modelIsUtf8(std::string_view b, bool& mark)
{
    mark = b.substr(0, 3) == "\xEF\xBB\xBF";
    const std::string_view rest = mark ? b.substr(3) : b;
    std::size_t i = 0;
    bool high = false;
    while (i < rest.size()) {
        const std::size_t at = i;
        high = high || static_cast<unsigned char>(rest[i]) >= 0x80;
        if (utf8::next(rest, i) == utf8::Invalid && rest.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return mark || high;
}

// The scans' reader on any file: a Windows-1251 one as above (after a mark
// whose rest is no UTF-8); a UTF-8 one split at the same line ends, each
// character then its Windows-1251 byte or, when it has none, byte 0A and its
// own bytes, the 399-byte limit counted in those bytes and a character that
// would cross it lost whole.
inline std::vector<std::string> modelEventFileLines(std::string_view b)
{
    bool mark = false;
    if (!modelIsUtf8(b, mark))
        return modelEventLines(mark ? b.substr(3) : b);
    return modelLinesOfUnits(mark ? b.substr(3) : b, [](std::string_view s, std::size_t& i) {
        const std::size_t at = i;
        const char32_t c = utf8::next(s, i);
        if (const auto byte = cp1251::toByte(c))
            return std::string(1, static_cast<char>(*byte));
        return "\n" + std::string(s.substr(at, i - at));
    });
}

// The whole-file load: CR, LF and CR LF end lines, NUL ends the content.
inline std::vector<std::string> modelTextLines(std::string_view b)
{
    std::vector<std::string> lines;
    std::string cur;
    bool open = false; // bytes since the last line end
    for (std::size_t i = 0; i < b.size() && b[i] != '\0'; ++i) {
        if (b[i] == '\r' || b[i] == '\n') {
            lines.push_back(cur);
            cur.clear();
            open = false;
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
                ++i;
        } else {
            cur += b[i];
            open = true;
        }
    }
    if (open)
        lines.push_back(cur);
    return lines;
}

// Whole numbers: blanks, a sign, then decimal digits within 32 bits or a
// hex prefix ($, x, 0x) and 1 to 8 hex digits taken as a bit pattern.
inline std::optional<std::int32_t> modelWholeNumber(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        neg = t[i++] == '-';
    std::string_view r = t.substr(i);
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string_view hex;
    bool isHex = false;
    if (!r.empty() && (r[0] == '$' || r[0] == 'x' || r[0] == 'X')) {
        hex = r.substr(1);
        isHex = true;
    } else if (r.size() >= 2 && r[0] == '0' && (r[1] == 'x' || r[1] == 'X')) {
        hex = r.substr(2);
        isHex = true;
    }
    if (isHex) {
        if (hex.empty() || hex.size() > 8)
            return std::nullopt;
        std::uint64_t v = 0;
        for (char c : hex) {
            if (hexValue(c) < 0)
                return std::nullopt;
            v = v * 16 + static_cast<std::uint64_t>(hexValue(c));
        }
        const std::uint32_t bits = static_cast<std::uint32_t>(neg ? (std::uint64_t{1} << 32) - v : v);
        return static_cast<std::int32_t>(bits);
    }
    if (r.empty())
        return std::nullopt;
    for (char c : r)
        if (c < '0' || c > '9')
            return std::nullopt;
    const std::size_t nz = r.find_first_not_of('0');
    const std::string_view sig = nz == std::string_view::npos ? std::string_view{} : r.substr(nz);
    if (sig.size() > 10)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : sig)
        v = v * 10 + (c - '0');
    if (neg)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

struct ModelDayMonth {
    unsigned day, month;
};

inline std::optional<ModelDayMonth> modelDayMonth(std::string_view five)
{
    const auto d = [](char c) { return c >= '0' && c <= '9'; };
    if (five.size() < 5 || !d(five[0]) || !d(five[1]) || five[2] != '.' || !d(five[3]) || !d(five[4]))
        return std::nullopt;
    return ModelDayMonth{unsigned(five[0] - '0') * 10 + unsigned(five[1] - '0'),
                         unsigned(five[3] - '0') * 10 + unsigned(five[4] - '0')};
}

// A line in the birthday layout: "dd.MM" then byte 6; "." there means a year in bytes 7-10.
struct ModelBirth {
    ModelDayMonth dm;
    std::optional<std::int32_t> year;
    std::string text;
};

inline std::optional<ModelBirth> modelBirthLine(std::string_view l)
{
    if (l.size() < 6)
        return std::nullopt;
    const auto dm = modelDayMonth(l);
    if (!dm)
        return std::nullopt;
    ModelBirth m{*dm, std::nullopt, {}};
    if (l[5] == '.') {
        m.year = modelWholeNumber(l.substr(6, 4));
        if (!m.year)
            return std::nullopt;
        if (l.size() > 10)
            m.text = std::string(l.substr(10));
    } else {
        m.text = std::string(l.substr(5));
    }
    return m;
}

// A date-event line: a blank first is a fixed date laid out as a birthday
// line from byte 3; a digit first, a fixed date "dd.MM" or "dd.MM.yyyy" (four
// digits), then a blank that starts the text, or nothing; otherwise a weekday
// abbreviation, "dd.MM", a byte, the text; but "П" or "З" first and no
// weekday, the sign, one to three digits, then a blank that starts the text,
// or nothing: days from Easter.
struct ModelEaster {
    bool orthodox = true;
    int days = 0;
};
struct ModelDate {
    bool fixed = true;
    ModelDayMonth dm{};
    std::optional<std::int32_t> year;
    unsigned weekday = 0; // 1 Monday .. 7 Sunday
    std::string text;
    std::optional<ModelEaster> easter;
};

inline std::optional<ModelDate> modelDateLine(std::string_view l)
{
    if (!l.empty() && l[0] == ' ') {
        const auto b = modelBirthLine(l.size() >= 2 ? l.substr(2) : std::string_view{});
        if (!b)
            return std::nullopt;
        return ModelDate{true, b->dm, b->year, 0, b->text, {}};
    }
    if (!l.empty() && l[0] >= '0' && l[0] <= '9') {
        const auto dm = modelDayMonth(l);
        if (!dm)
            return std::nullopt;
        std::size_t at = 5;
        std::optional<std::int32_t> year;
        if (l.size() > 5 && l[5] == '.') {
            std::int32_t y = 0;
            for (at = 6; at < 10; ++at) {
                if (at >= l.size() || l[at] < '0' || l[at] > '9')
                    return std::nullopt;
                y = y * 10 + (l[at] - '0');
            }
            year = y;
        }
        if (at < l.size() && l[at] != ' ')
            return std::nullopt;
        return ModelDate{true, *dm, year, 0, std::string(l.substr(at)), {}};
    }
    // "П" is CF, "З" C7; "Пн" CF ED and "Пт" CF F2 are weekdays.
    if (!l.empty() && (l[0] == '\xCF' || l[0] == '\xC7')
        && !(l[0] == '\xCF' && l.size() >= 2 && (l[1] == '\xED' || l[1] == '\xF2'))) {
        if (l.size() < 3 || (l[1] != '+' && l[1] != '-'))
            return std::nullopt;
        std::size_t at = 2;
        int n = 0;
        for (; at < l.size() && at < 5 && l[at] >= '0' && l[at] <= '9'; ++at)
            n = n * 10 + (l[at] - '0');
        if (at == 2 || (at < l.size() && l[at] != ' '))
            return std::nullopt;
        return ModelDate{false,
                         {},
                         std::nullopt,
                         0,
                         at < l.size() ? std::string(l.substr(at + 1)) : std::string(),
                         ModelEaster{l[0] == '\xCF', l[1] == '-' ? -n : n}};
    }
    if (l.size() < 7)
        return std::nullopt;
    // Пн Вт Ср Чт Пт Сб Вс in Windows-1251.
    static const char* const abbr[7] = {"\xCF\xED", "\xC2\xF2", "\xD1\xF0", "\xD7\xF2",
                                        "\xCF\xF2", "\xD1\xE1", "\xC2\xF1"};
    unsigned wd = 0;
    for (unsigned k = 0; k < 7; ++k)
        if (l.substr(0, 2) == abbr[k])
            wd = k + 1;
    const auto dm = modelDayMonth(l.substr(2, 5));
    if (!wd || !dm)
        return std::nullopt;
    return ModelDate{false, *dm, std::nullopt, wd, l.size() > 8 ? std::string(l.substr(8)) : std::string(), {}};
}

// The days from today on, walked one at a time.
class DayWalk {
public:
    DayWalk(std::chrono::sys_days today, std::size_t count)
    {
        using namespace std::chrono;
        // Six days before today too, for the floating dates' start days.
        for (std::int64_t k = -6; k < static_cast<std::int64_t>(count); ++k) {
            const sys_days d = today + days{k};
            const year_month_day ymd{d};
            days_.push_back({unsigned(ymd.day()), unsigned(ymd.month()), int(ymd.year()),
                             weekday{d}.iso_encoding()});
        }
    }
    std::size_t count() const { return days_.size() - 6; }

    // Days after today of the first day from today with this day and month.
    std::optional<std::size_t> fixed(ModelDayMonth dm) const
    {
        for (std::size_t k = 0; k < count(); ++k)
            if (at(k).day == dm.day && at(k).month == dm.month)
                return k;
        return std::nullopt;
    }
    // The first day from today that is the weekday and lies within six days
    // after a day with this day and month.
    std::optional<std::size_t> floating(ModelDayMonth dm, unsigned weekday) const
    {
        for (std::size_t k = 0; k < count(); ++k) {
            if (at(k).weekday != weekday)
                continue;
            for (std::size_t back = 0; back <= 6; ++back) {
                const Day& s = days_[k + 6 - back];
                if (s.day == dm.day && s.month == dm.month)
                    return k;
            }
        }
        return std::nullopt;
    }
    // Days after today of the date, when the walk reaches it.
    std::optional<std::size_t> on(std::chrono::year_month_day d) const
    {
        for (std::size_t k = 0; k < count(); ++k)
            if (at(k).day == unsigned(d.day()) && at(k).month == unsigned(d.month()) && at(k).year == int(d.year()))
                return k;
        return std::nullopt;
    }
    int yearOf(std::size_t k) const { return at(k).year; }

private:
    struct Day {
        unsigned day, month;
        int year;
        unsigned weekday;
    };
    const Day& at(std::size_t k) const { return days_[k + 6]; }
    std::vector<Day> days_;
};

} // namespace zor::fuzz
