#pragma once
// The listed event files as one iCalendar (RFC 5545) calendar, for a calendar
// program to import or subscribe to: each line a recurring all-day event.
// A fixed date is a yearly rule on its day, from its year when it has one; a
// floating date the yearly rule of its seven days from the start day on and
// its weekday, split in two events when those days run into the next month;
// 29 February falls only in the years that have it, as in the scans; a line
// counted from Easter, which no yearly rule can hold, its explicit dates in
// the years from the stamp's on (EasterCalendarYears of them). The
// lines are read as the scans read them; a line they cannot read is left out
// and counted.

#include "events/core/FileLists.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

// The first year of the rules of a date written without its year.
inline constexpr int CalendarBaseYear = 1970;

// How many years of dates a line counted from Easter is written for.
inline constexpr int EasterCalendarYears = 30;

// One recurring event as the calendar holds it.
struct CalendarEvent {
    std::string summary;         // UTF-8, the description without the layout's blanks
    std::chrono::sys_days start; // the rule's first date
    std::string rule;            // the RRULE value; empty for explicit dates
    bool birthday = false;
    std::vector<std::chrono::sys_days> moreDates = {}; // RDATE values after start, when rule is empty
    bool operator==(const CalendarEvent&) const = default;
};

// The events of one line of a file of the list (in the carried form):
// nothing when the scans cannot read it, none when it is left out (a name
// day under noImen), two for a floating date whose days cross a month's end.
// A line counted from Easter gets its dates from firstYear's Easter on.
std::optional<std::vector<CalendarEvent>> calendarEventsOfLine(std::string_view line, FileList list, bool noImen,
                                                               int firstYear = CalendarBaseYear);

struct EventFiles {
    std::vector<std::string> dates;
    std::vector<std::string> birthdays;
};

struct CalendarOptions {
    // Made the current directory before the files open, so that a bare name
    // opens there as in the scans; empty: left as it is.
    std::filesystem::path dataDir;
    bool noImen = false;
    std::chrono::sys_seconds stamp; // DTSTAMP of every event
};

struct ExportedCalendar {
    std::string text; // the whole calendar, UTF-8 with CR LF
    std::size_t events = 0;
    std::size_t skippedLines = 0;
    std::vector<std::string> unreadFiles;   // listed files that did not open
    std::vector<std::string> tooLargeFiles; // over the limits of EventFileLimits.h: left out
};

// The calendar of the listed files. Each event's UID stays the same for the
// same line in the same listed path, wherever in the file the line stands.
ExportedCalendar exportCalendar(const EventFiles& files, const CalendarOptions& options);

} // namespace zor::events
