#include "alarms/core/TimeDays.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace zor::alarms {

namespace {

// The text from a 0-based position on, empty when the text is shorter.
std::string_view from(std::string_view s, std::size_t pos)
{
    return pos < s.size() ? s.substr(pos) : std::string_view{};
}

std::string_view slice(std::string_view s, std::size_t pos, std::size_t count)
{
    return from(s, pos).substr(0, count);
}

} // namespace

std::string buildTimeDays(std::string_view hour, std::string_view minute, std::string_view second,
                          const std::vector<int>& days)
{
    std::array<bool, 7> chosen{};
    for (int d : days) {
        if (d < 0 || d > 6)
            throw std::out_of_range("Номер дня недели " + std::to_string(d) + " вне пределов от 0 до 6");
        chosen[static_cast<std::size_t>(d)] = true;
    }
    std::string text;
    text.reserve(hour.size() + minute.size() + second.size() + 11);
    text.append(hour).append(":").append(minute).append(":").append(second).append("  ");
    for (int d = 0; d < 7; ++d)
        if (chosen[static_cast<std::size_t>(d)])
            text += static_cast<char>('0' + d);
    return text;
}

ScheduleParts splitForSchedule(std::string_view timeDays)
{
    return {slice(timeDays, 0, 8), from(timeDays, 9)};
}

bool isSetForDay(std::string_view days, int weekdayIndex)
{
    return days.find(static_cast<char>('0' + weekdayIndex)) != std::string_view::npos;
}

EditorParts splitForEditor(std::string_view timeDays)
{
    EditorParts parts{std::string(slice(timeDays, 0, 2)), std::string(slice(timeDays, 3, 2)),
                      std::string(slice(timeDays, 6, 2)), {}};
    const std::string_view days = from(timeDays, 10);
    for (int d = 0; d < 7; ++d)
        if (isSetForDay(days, d))
            parts.days.push_back(d);
    return parts;
}

int WeekdayIndex(std::chrono::year_month_day date)
{
    // The conventional number counts Sunday 1 to Saturday 7; less 2, with
    // Sunday's -1 becoming 6.
    const int conventional = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()) + 1;
    const int index = conventional - 2;
    return index == -1 ? 6 : index;
}

int WeekdayIndex(LocalTime moment)
{
    return WeekdayIndex(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(moment)});
}

std::string TimeOfDayText(LocalTime moment)
{
    using namespace std::chrono;
    const hh_mm_ss time{moment - floor<days>(moment)};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

std::string TimeOfDayText()
{
    return TimeOfDayText(clock().now());
}

std::optional<std::chrono::seconds> secondsOfDay(std::string_view time)
{
    if (time.size() != 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const char a = time[static_cast<std::size_t>(i * 3)], b = time[static_cast<std::size_t>(i * 3 + 1)];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return std::nullopt;
        parts[i] = (a - '0') * 10 + (b - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return std::chrono::hours{parts[0]} + std::chrono::minutes{parts[1]} + std::chrono::seconds{parts[2]};
}

} // namespace zor::alarms
