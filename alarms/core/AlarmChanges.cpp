#include "alarms/core/AlarmChanges.h"

#include "alarms/core/AlarmCells.h"

#include <algorithm>

namespace zor::alarms {

namespace {

AlarmChange changeOf(AlarmChange::Kind kind, const std::vector<AlarmRow>& rows, std::size_t index)
{
    AlarmChange change;
    change.kind = kind;
    change.was = rowBytes(rows.at(index));
    change.occurrence = static_cast<int>(
        std::count_if(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(index),
                      [&](const AlarmRow& r) { return rowBytes(r) == change.was; }));
    return change;
}

// The row that holds the change's record now; rows.size() when none does.
std::size_t findRecord(const std::vector<AlarmRow>& rows, const AlarmChange& change)
{
    std::size_t found = rows.size();
    int seen = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rowBytes(rows[i]) != change.was)
            continue;
        found = i;
        if (seen++ == change.occurrence)
            break;
    }
    return found;
}

} // namespace

std::string rowBytes(const AlarmRow& row)
{
    return row.readBytes ? *row.readBytes : encodeAlarm(alarmFromCells(row.cells));
}

AlarmChange replaceChange(const std::vector<AlarmRow>& rows, std::size_t index, const AlarmCells& cells)
{
    AlarmChange change = changeOf(AlarmChange::Kind::Replace, rows, index);
    change.now = cells;
    return change;
}

AlarmChange deleteChange(const std::vector<AlarmRow>& rows, std::size_t index)
{
    return changeOf(AlarmChange::Kind::Delete, rows, index);
}

AlarmChange addChange(const AlarmCells& cells)
{
    AlarmChange change;
    change.now = cells;
    return change;
}

AppliedChanges applyChanges(std::vector<AlarmRow> rows, const std::vector<AlarmChange>& changes)
{
    AppliedChanges applied;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const AlarmChange& change = changes[c];
        if (change.kind == AlarmChange::Kind::Add) {
            rows.push_back({change.now, std::nullopt});
            continue;
        }
        const std::size_t at = findRecord(rows, change);
        if (at == rows.size()) {
            applied.unmatched.push_back(c);
            continue;
        }
        if (change.kind == AlarmChange::Kind::Replace)
            rows[at] = {change.now, std::nullopt};
        else
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
    }
    applied.rows = std::move(rows);
    return applied;
}

} // namespace zor::alarms
