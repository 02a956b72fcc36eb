#include "alarms/core/AlarmList.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/Scheduler.h"
#include "alarms/core/TimeDays.h"
#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zor::alarms {

namespace {

using namespace std::chrono_literals;

bool isTimeBoxItem(const std::string& text, int count)
{
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return false;
    return (text[0] - '0') * 10 + (text[1] - '0') < count;
}

void checkTimePart(const std::string& text, const char* box, int count)
{
    if (!isTimeBoxItem(text, count))
        throw AppError(std::string("Поле «") + box + "» принимает значения от 00 до " + std::to_string(count - 1)
                       + ", а не «" + text + "»");
}

} // namespace

std::vector<AlarmRow> decodeAlarmRows(std::string_view fileBytes)
{
    std::vector<AlarmRow> rows;
    for (std::size_t at = 0; fileBytes.size() - at >= AlarmRecordSize; at += AlarmRecordSize) {
        const std::string_view raw = fileBytes.substr(at, AlarmRecordSize);
        rows.push_back({alarmToCells(decodeAlarm(raw)), std::string(raw)});
    }
    return rows;
}

AlarmListLoad loadAlarmList(const std::filesystem::path& dataDir)
{
    const std::filesystem::path path = alarmFilePath(dataDir);
    AlarmListLoad load;
    std::string bytes;
    if (readRegularFile(path, bytes, &load.identity)) {
        load.state = AlarmListLoad::State::Read;
        load.rows = decodeAlarmRows(bytes);
        return load;
    }
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
        return load;
    case std::filesystem::file_type::directory:
        load.why = "на его месте папка";
        break;
    case std::filesystem::file_type::regular:
        load.why = "нет прав на чтение или ошибка чтения";
        break;
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::unknown:
        load.why = "нет доступа к нему";
        break;
    default:
        load.why = "это не обычный файл";
        break;
    }
    load.state = AlarmListLoad::State::Unreadable;
    return load;
}

std::string encodeAlarmRows(const std::vector<AlarmRow>& rows)
{
    std::string bytes;
    bytes.reserve(rows.size() * AlarmRecordSize);
    for (const AlarmRow& row : rows)
        bytes += row.readBytes ? *row.readBytes : encodeAlarm(alarmFromCells(row.cells));
    return bytes;
}

std::vector<std::string> timeBoxItems(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        char text[12];
        std::snprintf(text, sizeof text, "%02d", i);
        items.emplace_back(text);
    }
    return items;
}

AlarmCells cellsFromEdit(const AlarmEdit& edit)
{
    checkTimePart(edit.hour, "Час", 24);
    checkTimePart(edit.minute, "Минута", 60);
    checkTimePart(edit.second, "Секунда", 60);
    AlarmCells cells{buildTimeDays(edit.hour, edit.minute, edit.second, edit.days),
                     edit.message ? edit.msg : std::string{}, edit.run ? edit.runPath : std::string{},
                     edit.sound ? edit.wav : std::string{}, edit.shutDown ? "+" : "-"};
    // Refused here, in the editor, rather than at the list's close.
    checkAlarmFits(alarmFromCells(cells));
    return cells;
}

AlarmEdit editFromCells(const AlarmCells& cells, const AlarmEdit& previous)
{
    AlarmEdit edit = previous;
    EditorParts parts = splitForEditor(cells[0]);
    edit.hour = std::move(parts.hour);
    edit.minute = std::move(parts.minute);
    edit.second = std::move(parts.second);
    edit.days = std::move(parts.days);
    const auto take = [](const std::string& cell, bool& box, std::string& field) {
        box = !cell.empty();
        if (box)
            field = cell;
    };
    take(cells[1], edit.message, edit.msg);
    take(cells[2], edit.run, edit.runPath);
    take(cells[3], edit.sound, edit.wav);
    edit.shutDown = cells[4] == "+";
    return edit;
}

std::vector<AlarmCells> todaysAlarms(const std::vector<AlarmRecord>& records, const ClockReading& now,
                                     const Clock& zone)
{
    using std::chrono::sys_seconds;
    // The offsets from UTC that today's local times can have: a day before,
    // now and a day after cover one change of the offset in either direction.
    const auto offsetAt = [&](sys_seconds u) { return zone.toLocal(u).time_since_epoch() - u.time_since_epoch(); };
    std::array<std::chrono::seconds, 3> offsets{offsetAt(now.utc - 24h),
                                                now.local.time_since_epoch() - now.utc.time_since_epoch(),
                                                offsetAt(now.utc + 24h)};
    const auto midnight = std::chrono::floor<std::chrono::days>(now.local);

    std::vector<AlarmCells> listed;
    for (const AlarmRecord& record : records) {
        const std::optional<std::chrono::seconds> time = secondsOfDay(splitForSchedule(record.TimeDays).time);
        if (!time)
            continue; // never equal to the clock's text: it never fires
        const LocalTime t = midnight + *time;
        // The first instant at which the clock shows t; the scheduler checks
        // a local time only then.
        std::optional<sys_seconds> first;
        for (std::chrono::seconds o : offsets) {
            const sys_seconds u{t.time_since_epoch() - o};
            if (zone.toLocal(u) == t && (!first || u < *first))
                first = u;
        }
        if (!first || *first <= now.utc)
            continue;
        if (isDue(record.TimeDays, TimeOfDayText(t), WeekdayIndex(t)))
            listed.push_back(alarmToCells(record, CellForm::TodayAlarms));
    }
    return listed;
}

} // namespace zor::alarms
