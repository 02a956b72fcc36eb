#pragma once
// The user's changes to the alarm list, kept as operations on records rather
// than as a whole list, so that they can be applied again to Bud.dat as
// another program left it: replace the record that was X by Y, add Y, delete X.

#include "alarms/core/AlarmList.h"

#include <string>
#include <vector>

namespace zor::alarms {

// The 936 bytes a row is written as: the bytes read for an unedited row, the
// record of its cells for an edited one. Throws AppError as encodeAlarmRows.
std::string rowBytes(const AlarmRow& row);

struct AlarmChange {
    enum class Kind { Add, Replace, Delete } kind = Kind::Add;
    // Replace, Delete: the record's bytes when the user chose it, and which of
    // the records with exactly those bytes it was (0 the first).
    std::string was;
    int occurrence = 0;
    // Add, Replace: the new alarm.
    AlarmCells now;

    bool operator==(const AlarmChange&) const = default;
};

// The change that replaces row `index` (0 on) of rows by cells, or deletes it.
AlarmChange replaceChange(const std::vector<AlarmRow>& rows, std::size_t index, const AlarmCells& cells);
AlarmChange deleteChange(const std::vector<AlarmRow>& rows, std::size_t index);
AlarmChange addChange(const AlarmCells& cells);

struct AppliedChanges {
    std::vector<AlarmRow> rows;
    // The indexes into the changes of those whose record was not found (a
    // Replace or a Delete whose record another program changed or removed);
    // they changed nothing.
    std::vector<std::size_t> unmatched;
};

// The changes applied in order to the rows. A record is found by its bytes:
// the same occurrence of them as when the user chose it, or the last one when
// there are fewer now. An added alarm goes to the end.
AppliedChanges applyChanges(std::vector<AlarmRow> rows, const std::vector<AlarmChange>& changes);

} // namespace zor::alarms
