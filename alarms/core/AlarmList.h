#pragma once
// The alarm windows' rows without the windows: the list as it is read from
// and written back to Bud.dat, the editor's fields turned into a row, and the
// alarms still to fire today.

#include "alarms/core/AlarmCells.h"
#include "alarms/core/AlarmRecord.h"
#include "platform/core/Clock.h"
#include "platform/core/TextFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::alarms {

// One row of the alarm list. A row read from the file keeps the record's
// bytes as they were read; as long as the user does not edit it, exactly
// those bytes are written back (a text that fills its whole field, garbage
// after a terminator, a shutdown byte of 2 stay as they were).
struct AlarmRow {
    AlarmCells cells;
    std::optional<std::string> readBytes; // the 936 bytes read; none once edited

    bool operator==(const AlarmRow&) const = default;
};

// The rows of a file's bytes, in file order; a trailing partial record is dropped.
std::vector<AlarmRow> decodeAlarmRows(std::string_view fileBytes);

// Bud.dat as the alarm list reads it: its rows, whether there was a file and
// whether it could be read, and which version of the file was read.
struct AlarmListLoad {
    enum class State { Absent, Read, Unreadable } state = State::Absent;
    std::vector<AlarmRow> rows; // none unless Read
    FileIdentity identity;      // of the file read; absent otherwise
    std::string why;            // Unreadable: why, UTF-8 («на его месте папка»)
};

// Reads Bud.dat. No file (a link to none included) is Absent, an empty list;
// a file or anything else at that path that cannot be read whole is
// Unreadable, and must then not be written over.
AlarmListLoad loadAlarmList(const std::filesystem::path& dataDir);

// The file's bytes for the rows: the bytes read for an unedited row, the
// record of its cells for an edited one. Throws AppError naming the field of
// the first edited row that cannot be stored.
std::string encodeAlarmRows(const std::vector<AlarmRow>& rows);

// What the alarm editor holds, UTF-8.
struct AlarmEdit {
    std::string hour = "00", minute = "00", second = "00";
    std::vector<int> days; // weekday indexes, any order
    bool message = true;
    std::string msg;
    bool run = false;
    std::string runPath;
    bool sound = false;
    std::string wav;
    bool shutDown = false;
};

// The hour ("00" to "23") or minute and second ("00" to "59") texts the time boxes list.
std::vector<std::string> timeBoxItems(int count);

// The row the editor writes: the time and the days in ascending order, each
// text only when its box is checked, "+" or "-". Throws AppError with the
// editor's refusal: a time text that is not one of its box's items, a text
// longer than its record field (naming the field and its limit), a character
// that Windows-1251 cannot hold. The days are not checked here.
AlarmCells cellsFromEdit(const AlarmEdit& edit);

// The editor loaded from a row: the time from characters 1-2, 4-5 and 7-8 and
// the days from character 11 on; each text whose cell is empty keeps what
// `previous` holds, with its box unchecked.
AlarmEdit editFromCells(const AlarmCells& cells, const AlarmEdit& previous);

// The alarms still to fire today, in file order, as today's alarms window
// shows them (the time only in column 0). An alarm is listed when the
// scheduler's own due test will hold for it at a later second of today's
// date: its time has the form the scheduler compares, that local time comes
// after `now` on today's date and has not been on the clock yet today (the
// hour repeated as summer time ends), it is not skipped (the hour left out
// as summer time begins), and today's weekday digit is among its days.
std::vector<AlarmCells> todaysAlarms(const std::vector<AlarmRecord>& records, const ClockReading& now,
                                     const Clock& zone);

} // namespace zor::alarms
