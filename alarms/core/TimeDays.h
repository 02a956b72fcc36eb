#pragma once
// The text of an alarm's time and days ("07:30:00  01234"), the alarms' day
// numbering (Monday 0 to Sunday 6) and the time-of-day text alarms are
// compared with.

#include "platform/core/Clock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::alarms {

// hour ":" minute ":" second, two blanks, then the digit of every chosen day
// in ascending order, whatever order they were chosen in; a day chosen twice
// counts once. Throws std::out_of_range for an index outside 0-6.
std::string buildTimeDays(std::string_view hour, std::string_view minute, std::string_view second,
                          const std::vector<int>& days);

// The scheduler's and today's window's reading: the time is characters 1-8,
// the days the text from character 10 on (it begins with the second blank).
struct ScheduleParts {
    std::string_view time;
    std::string_view days;
};
ScheduleParts splitForSchedule(std::string_view timeDays);

// Whether the day's digit occurs anywhere in the days text.
bool isSetForDay(std::string_view days, int weekdayIndex);

// The editor's reading: hours from characters 1-2, minutes 4-5, seconds 7-8,
// and one day digit per character from character 11 on. Days are the indexes
// found, ascending and once each; characters that are no day digit are skipped.
struct EditorParts {
    std::string hour;
    std::string minute;
    std::string second;
    std::vector<int> days;
};
EditorParts splitForEditor(std::string_view timeDays);

// Monday 0 ... Sunday 6.
int WeekdayIndex(std::chrono::year_month_day date);
// The weekday index of the moment's date.
int WeekdayIndex(LocalTime moment);

// "HH:MM:SS", 24-hour, two digits each.
std::string TimeOfDayText(LocalTime moment);
// The text of the current local time (the installed clock).
std::string TimeOfDayText();

// Seconds since midnight of an "HH:MM:SS" text of two-digit parts within the
// day; nothing for any other text, which no time-of-day text ever equals.
std::optional<std::chrono::seconds> secondsOfDay(std::string_view time);

} // namespace zor::alarms
