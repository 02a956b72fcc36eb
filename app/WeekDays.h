#pragma once

#include <QString>
#include <array>
#include <chrono>

namespace zor {

// Names of the weekdays, Sunday first: entry n-1 belongs to day number n, with 1 for Sunday.
extern const std::array<QString, 7> WeekDayNames;

// The name of a date's weekday.
QString weekDayName(std::chrono::weekday day);

} // namespace zor
