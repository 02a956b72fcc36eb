#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"

#include <vector>

namespace zor::alarms {

namespace {

using namespace std::chrono_literals;

// Ticks further apart than this (sleep, a clock change) do not catch up.
constexpr std::chrono::seconds MaxCatchUp = 60s;

} // namespace

bool isDue(std::string_view timeDays, std::string_view timeOfDay, int weekdayIndex)
{
    const ScheduleParts parts = splitForSchedule(timeDays);
    return parts.time == timeOfDay && isSetForDay(parts.days, weekdayIndex);
}

void Scheduler::tick(LocalTime now, const std::filesystem::path& appDir)
{
    const std::optional<LocalTime> previous = lastChecked_;
    if (previous == now)
        return; // this second has been checked

    // Catch up the seconds after the last one checked; after a big gap or a
    // clock set backwards, the current second alone.
    LocalTime first = now;
    if (previous && now > *previous && now - *previous <= MaxCatchUp)
        first = *previous + 1s;

    // Claim the seconds before anything fires: a tick nested in a message box
    // goes on from here instead of checking them again.
    lastChecked_ = now;

    // The due test needs only TimeDays; a record is decoded whole only when it is due.
    readAlarmFile(appDir, fileBuffer_);
    const std::string_view file = fileBuffer_;
    const auto record = [&](std::size_t i) { return file.substr(i * AlarmRecordSize, AlarmRecordSize); };
    std::vector<std::string_view> timeDays(file.size() / AlarmRecordSize);
    for (std::size_t i = 0; i < timeDays.size(); ++i)
        timeDays[i] = fieldText(record(i), AlarmField::TimeDays);

    // What this tick does, in order: the alarms to fire and the day change
    // (nullopt). All of it is found, and copied out of the file buffer that
    // nested ticks reuse, before the first action runs.
    std::vector<std::optional<AlarmRecord>> steps;
    std::optional<std::chrono::local_days> lastDate;
    if (previous)
        lastDate = std::chrono::floor<std::chrono::days>(*previous);
    for (LocalTime s = first; s <= now; s += 1s) {
        const std::string timeOfDay = TimeOfDayText(s);
        const int weekday = WeekdayIndex(s);
        for (std::size_t i = 0; i < timeDays.size(); ++i)
            if (isDue(timeDays[i], timeOfDay, weekday))
                steps.push_back(decodeAlarm(record(i)));
        const auto date = std::chrono::floor<std::chrono::days>(s);
        if (lastDate && *lastDate != date)
            steps.push_back(std::nullopt); // after the alarms of the new day's first second
        lastDate = date;
    }

    for (const std::optional<AlarmRecord>& step : steps) {
        if (!step) {
            actions_.dayChanged();
            continue;
        }
        const AlarmRecord& alarm = *step;
        if (alarm.ShutDown)
            actions_.shutDown();
        if (!alarm.Wav.empty())
            actions_.playSound(alarm.Wav);
        if (!alarm.Run.empty())
            actions_.openProgram(alarm.Run);
        if (!alarm.Msg.empty())
            actions_.showMessage(alarm.Msg);
    }
}

} // namespace zor::alarms
