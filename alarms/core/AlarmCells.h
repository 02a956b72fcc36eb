#pragma once
// An alarm as one row of the alarm windows' five-column grid. Cell texts are
// UTF-8, the record's texts Windows-1251.

#include "alarms/core/AlarmRecord.h"

#include <array>
#include <string>

namespace zor::alarms {

inline constexpr std::size_t AlarmColumnCount = 5;
using AlarmCells = std::array<std::string, AlarmColumnCount>;

// Column 0 shows the whole TimeDays in the alarm list and only the time
// (its first 8 characters) in today's alarms.
enum class CellForm { AlarmList, TodayAlarms };

// TimeDays (or its time), Msg, Run, Wav, and "+" or "-" for ShutDown.
AlarmCells alarmToCells(const AlarmRecord& record, CellForm form = CellForm::AlarmList);

// The record of an alarm list row: ShutDown is set only by the exact cell "+".
// Throws AppError naming the column when a text holds a character that
// Windows-1251 has no byte for. Lengths are checked on saving (checkAlarmFits).
AlarmRecord alarmFromCells(const AlarmCells& cells);

} // namespace zor::alarms
