#include "events/core/ICalendar.h"

#include "events/core/BirthLine.h"
#include "events/core/DateLine.h"
#include "events/core/ICalendarText.h"
#include "events/core/LineProblems.h"
#include "events/core/LineReader.h"

#include "platform/core/PathText.h"
#include "platform/core/Process.h"
#include "platform/core/Utf8Form.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

namespace zor::events {

namespace {

using namespace std::chrono;

// The days of a yearly rule: a month, its days by month day or by year day
// (the one that tells a leap year's March from another's), and a weekday.
struct RulePart {
    unsigned month = 0;
    std::vector<unsigned> monthDays;
    std::vector<unsigned> yearDays;
    unsigned weekday = 0;       // 1 Monday to 7 Sunday; 0 any
    bool leapYearsOnly = false; // every fourth year from a leap year
};

constexpr std::array<const char*, 8> WeekdayCodes{"", "MO", "TU", "WE", "TH", "FR", "SA", "SU"};

std::vector<unsigned> dayRange(unsigned from, unsigned to)
{
    std::vector<unsigned> days;
    for (unsigned d = from; d <= to; ++d)
        days.push_back(d);
    return days;
}

unsigned weekdayOf(sys_days day)
{
    return weekday{day}.iso_encoding();
}

unsigned yearDayOf(year_month_day d)
{
    return static_cast<unsigned>((sys_days{d} - sys_days{d.year() / January / 1}).count()) + 1;
}

bool contains(const std::vector<unsigned>& set, unsigned v)
{
    for (unsigned x : set)
        if (x == v)
            return true;
    return false;
}

// The first date of the part in fromYear or after.
std::optional<sys_days> firstDate(const RulePart& p, int fromYear)
{
    for (int y = fromYear; y < fromYear + 32; ++y) {
        const year yr{y};
        if (p.leapYearsOnly && !yr.is_leap())
            continue;
        for (unsigned md = 1; md <= 31; ++md) {
            const year_month_day d{yr / month{p.month} / day{md}};
            if (!d.ok())
                break;
            if (!p.monthDays.empty() && !contains(p.monthDays, md))
                continue;
            if (!p.yearDays.empty() && !contains(p.yearDays, yearDayOf(d)))
                continue;
            if (p.weekday && weekdayOf(sys_days{d}) != p.weekday)
                continue;
            return sys_days{d};
        }
    }
    return std::nullopt;
}

void appendList(std::string& out, const char* name, const std::vector<unsigned>& values)
{
    if (values.empty())
        return;
    out += ';';
    out += name;
    out += '=';
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
}

std::string ruleText(const RulePart& p)
{
    std::string r = "FREQ=YEARLY";
    if (p.leapYearsOnly)
        r += ";INTERVAL=4";
    r += ";BYMONTH=" + std::to_string(p.month);
    if (p.weekday)
        r += std::string(";BYDAY=") + WeekdayCodes[p.weekday];
    appendList(r, "BYMONTHDAY", p.monthDays);
    appendList(r, "BYYEARDAY", p.yearDays);
    return r;
}

// The seven days from a floating date's start day on: one part, or two when
// they run into the next month. February's length differs by the year: the
// March part then goes by year day (1 March is day 60, or 61 in a leap year).
std::vector<RulePart> floatingParts(DayMonth start, unsigned wd)
{
    const unsigned m = start.month, d = start.day;
    if (m == 2) {
        if (d <= 22)
            return {{2, dayRange(d, d + 6), {}, wd, false}};
        if (d <= 28)
            return {{2, dayRange(d, 29), {}, wd, false}, {3, {}, dayRange(60, d + 37), wd, false}};
        // 29 February starts the days only in leap years.
        return {{2, {29}, {}, wd, false}, {3, dayRange(1, 6), {}, wd, true}};
    }
    const unsigned length = static_cast<unsigned>(year_month_day_last{year{2001} / month{m} / last}.day());
    if (d + 6 <= length)
        return {{m, dayRange(d, d + 6), {}, wd, false}};
    return {{m, dayRange(d, length), {}, wd, false}, {m % 12 + 1, dayRange(1, d + 6 - length), {}, wd, false}};
}

// A day and month that some year has (29 February only leap years).
bool isDate(DayMonth dm)
{
    return year_month_day{year{2000} / month{dm.month} / day{dm.day}}.ok();
}

std::string summaryOf(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return utf8form::toUtf8(text);
}

std::optional<std::vector<CalendarEvent>> eventsOf(const std::vector<RulePart>& parts, int fromYear,
                                                   std::string_view text, bool birthday)
{
    std::vector<CalendarEvent> events;
    for (const RulePart& p : parts) {
        const auto start = firstDate(p, fromYear);
        if (!start)
            return std::nullopt;
        events.push_back({summaryOf(text), *start, ruleText(p), birthday, {}});
    }
    return events;
}

CalendarEvent easterEvent(const DateLine& line, int firstYear)
{
    CalendarEvent e{
        summaryOf(line.description), easterSunday(line.church, firstYear) + days{line.easterDays}, {}, false, {}};
    for (int y = firstYear + 1; y < firstYear + EasterCalendarYears; ++y)
        e.moreDates.push_back(easterSunday(line.church, y) + days{line.easterDays});
    return e;
}

std::uint64_t fnv1a(std::string_view a, std::string_view b)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::string_view s) {
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    };
    mix(a);
    mix(std::string_view("\0", 1));
    mix(b);
    return h;
}

std::string dateText(sys_days day)
{
    const year_month_day d{day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

std::string stampText(sys_seconds t)
{
    const sys_days day = floor<days>(t);
    const hh_mm_ss<seconds> time{t - day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%02d%02d%02dZ", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return dateText(day) + buf;
}

void appendEvent(std::string& out, const CalendarEvent& e, const std::string& uid, const std::string& stamp)
{
    appendContentLine(out, "BEGIN:VEVENT");
    appendContentLine(out, "UID:" + uid);
    appendContentLine(out, "DTSTAMP:" + stamp);
    appendContentLine(out, "DTSTART;VALUE=DATE:" + dateText(e.start));
    if (!e.rule.empty())
        appendContentLine(out, "RRULE:" + e.rule);
    if (!e.moreDates.empty()) {
        std::string dates = "RDATE;VALUE=DATE:";
        for (std::size_t i = 0; i < e.moreDates.size(); ++i)
            dates += (i ? "," : "") + dateText(e.moreDates[i]);
        appendContentLine(out, dates);
    }
    appendContentLine(out, "SUMMARY:" + escapeCalendarText(e.summary));
    if (e.birthday)
        appendContentLine(out, "CATEGORIES:BIRTHDAY");
    appendContentLine(out, "TRANSP:TRANSPARENT");
    appendContentLine(out, "END:VEVENT");
}

void exportFile(const std::string& path, FileList list, const CalendarOptions& options, const std::string& stamp,
                ExportedCalendar& result)
{
    EventFileReader reader{pathFromUtf8(path)};
    if (!reader.ok()) {
        result.unreadFiles.push_back(path);
        return;
    }
    const SortMode mode = list == FileList::Dates ? SortMode::Dates : SortMode::Birthdays;
    std::string body;
    std::size_t events = 0, skipped = 0;
    std::map<std::uint64_t, unsigned> seen; // identical lines are told apart by their order
    const int firstYear = static_cast<int>(year_month_day{floor<days>(options.stamp)}.year());
    std::string line;
    while (reader.next(line)) {
        const auto made = calendarEventsOfLine(line, list, options.noImen, firstYear);
        if (!made) {
            if (lineProblem(line, mode))
                ++skipped;
            continue;
        }
        const std::uint64_t hash = fnv1a(path, line);
        const unsigned n = seen[hash]++;
        char id[24];
        std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(hash));
        for (std::size_t part = 0; part < made->size(); ++part) {
            std::string uid = id;
            if (n)
                uid += "." + std::to_string(n);
            if (part)
                uid += "-" + std::to_string(part + 1);
            appendEvent(body, (*made)[part], uid + "@zoryanka", stamp);
            ++events;
        }
    }
    if (reader.tooLarge()) {
        result.tooLargeFiles.push_back(path);
        return;
    }
    result.text += body;
    result.events += events;
    result.skippedLines += skipped;
}

} // namespace

std::optional<std::vector<CalendarEvent>> calendarEventsOfLine(std::string_view line, FileList list, bool noImen,
                                                               int firstYear)
{
    if (list == FileList::Birthdays) {
        if (noImen && isNameDayLine(line))
            return std::vector<CalendarEvent>{};
        const auto split = splitBirthLine(line);
        if (!split || !isDate(split->dayMonth))
            return std::nullopt;
        return eventsOf({{split->dayMonth.month, {split->dayMonth.day}, {}, 0, false}},
                        split->year.value_or(CalendarBaseYear), split->text, true);
    }
    const auto split = splitDateLine(line);
    if (split && split->kind == DateLine::Kind::Easter)
        return std::vector<CalendarEvent>{easterEvent(*split, firstYear)};
    if (!split || !isDate(split->dayMonth))
        return std::nullopt;
    if (split->kind == DateLine::Kind::Floating)
        return eventsOf(floatingParts(split->dayMonth, split->weekday), CalendarBaseYear, split->description, false);
    return eventsOf({{split->dayMonth.month, {split->dayMonth.day}, {}, 0, false}},
                    split->year.value_or(CalendarBaseYear), split->description, false);
}

ExportedCalendar exportCalendar(const EventFiles& files, const CalendarOptions& options)
{
    if (!options.dataDir.empty())
        setCurrentDirectory(options.dataDir);
    ExportedCalendar result;
    appendContentLine(result.text, "BEGIN:VCALENDAR");
    appendContentLine(result.text, "VERSION:2.0");
    appendContentLine(result.text, "PRODID:-//Zoryanka//zoryanka-list//RU");
    appendContentLine(result.text, "CALSCALE:GREGORIAN");
    appendContentLine(result.text, "X-WR-CALNAME:Зорянка");
    const std::string stamp = stampText(options.stamp);
    for (const std::string& path : files.dates)
        exportFile(path, FileList::Dates, options, stamp, result);
    for (const std::string& path : files.birthdays)
        exportFile(path, FileList::Birthdays, options, stamp, result);
    appendContentLine(result.text, "END:VCALENDAR");
    return result;
}

} // namespace zor::events
