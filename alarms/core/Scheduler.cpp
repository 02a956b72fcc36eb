#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"

#include <algorithm>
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

std::optional<ClockReading> Scheduler::checkedUpTo() const
{
    if (!latestLocal_)
        return std::nullopt;
    return ClockReading{latestAt_, *latestLocal_};
}

std::string_view Scheduler::alarmBytes(const std::filesystem::path& appDir)
{
    std::filesystem::path path = alarmFilePath(appDir);
    const FileIdentity found = identifyFile(path);
    if (filePath_ == path && found == fileIdentity_)
        return fileBuffer_;
    ++fileReads_;
    FileIdentity read;
    readAlarmFile(appDir, fileBuffer_, &read);
    // A file that could not be read is tried again once it changes, not
    // every second.
    fileIdentity_ = read.exists ? read : found;
    filePath_ = std::move(path);
    const std::string_view file = fileBuffer_;
    timeDays_.resize(file.size() / AlarmRecordSize);
    for (std::size_t i = 0; i < timeDays_.size(); ++i)
        timeDays_[i] = fieldText(file.substr(i * AlarmRecordSize, AlarmRecordSize), AlarmField::TimeDays);
    return file;
}

void Scheduler::tick(const ClockReading& now, const Clock& zone, const std::filesystem::path& appDir)
{
    using std::chrono::sys_seconds;
    const std::optional<ClockReading> previous = lastChecked_;
    // The local times after this one and before now's went by unchecked.
    std::optional<LocalTime> missedAfter;
    if (resumed_) {
        const ClockReading resumed = *resumed_;
        resumed_.reset();
        if (!previous && now.utc >= resumed.utc - MaxCatchUp) {
            latestLocal_ = resumed.local;
            latestAt_ = resumed.utc;
            missedAfter = resumed.local;
        }
    }

    // The seconds to check: those after the last one checked, up to now; after
    // a big gap, or the clock set back by more than a correction, the current
    // second alone.
    sys_seconds first = now.utc;
    if (previous) {
        const std::chrono::seconds step = now.utc - previous->utc;
        if (step == 0s)
            return; // this second has been checked
        if (step < 0s && step >= -MaxCatchUp)
            return; // the clock was corrected back: these seconds have been checked
        if (step > 0s && step <= MaxCatchUp)
            first = previous->utc + 1s;
        else if (step < 0s)
            latestLocal_.reset(); // the clock was set back: its times are checked again
        else
            missedAfter = latestLocal_; // a gap: only the current second is checked
    }

    // Claim the seconds before anything fires: a tick nested in a message box
    // goes on from here instead of checking them again.
    lastChecked_ = now;

    // The local time of each second checked. While the offset from UTC stays
    // the same it is a sum; across a change the clock's zone tells.
    const auto offsetOf = [](const ClockReading& r) { return r.local.time_since_epoch() - r.utc.time_since_epoch(); };
    const bool sameOffset = !previous || offsetOf(*previous) == offsetOf(now);
    const auto localOf = [&](sys_seconds u) {
        if (u == now.utc)
            return now.local;
        return sameOffset ? LocalTime{u.time_since_epoch() + offsetOf(now)} : zone.toLocal(u);
    };

    // The due test needs only TimeDays; a record is decoded whole only when
    // it is due. A nested tick may read the file anew: all that is needed of
    // it here is taken before the first action runs.
    const std::string_view file = alarmBytes(appDir);
    const auto record = [&](std::size_t i) { return file.substr(i * AlarmRecordSize, AlarmRecordSize); };
    const std::vector<std::string_view>& timeDays = timeDays_;

    // A gap jumps over the local times up to now's: their alarms are told, not run.
    std::vector<MissedAlarm> missed;
    if (missedAfter && *missedAfter < now.local) {
        std::vector<AlarmRecord> alarms;
        alarms.reserve(timeDays.size());
        for (std::size_t i = 0; i < timeDays.size(); ++i)
            alarms.push_back(decodeAlarm(record(i)));
        missed = missedAlarms(alarms, *missedAfter, now.local, zone);
    }

    // What this tick does, in order: the alarms to fire and the day change
    // (nullopt). All of it is found, and copied out of the file buffer that
    // nested ticks reuse, before the first action runs.
    std::vector<std::optional<AlarmRecord>> steps;
    std::optional<std::chrono::local_days> lastDate;
    if (previous)
        lastDate = std::chrono::floor<std::chrono::days>(previous->local);
    for (sys_seconds u = first; u <= now.utc; u += 1s) {
        const LocalTime s = localOf(u);
        // A local time shown once more (the hour repeated as summer time
        // ends) has been checked.
        if (!latestLocal_ || s > *latestLocal_) {
            latestLocal_ = s;
            latestAt_ = u;
            const std::string timeOfDay = TimeOfDayText(s);
            const int weekday = WeekdayIndex(s);
            for (std::size_t i = 0; i < timeDays.size(); ++i)
                if (isDue(timeDays[i], timeOfDay, weekday))
                    steps.push_back(decodeAlarm(record(i)));
        }
        const auto date = std::chrono::floor<std::chrono::days>(s);
        if (lastDate && *lastDate != date)
            steps.push_back(std::nullopt); // after the alarms of the new day's first second
        lastDate = date;
    }

    const bool dueOrMissed = !missed.empty() || std::any_of(steps.begin(), steps.end(), [](const auto& step) {
        return step.has_value();
    });
    if (dueOrMissed)
        actions_.aboutToAct();
    if (!missed.empty())
        actions_.missed(missed);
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
