#include "alarms/core/Scheduler.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/TimeDays.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zor::alarms {

namespace {

using namespace std::chrono_literals;

// Ticks further apart than this (sleep, a clock change) do not catch up.
constexpr std::chrono::seconds MaxCatchUp = 60s;

std::string_view recordAt(std::string_view file, std::size_t i)
{
    return file.substr(i * AlarmRecordSize, AlarmRecordSize);
}

// The local time of a second checked. While the offset from UTC stays the
// same it is a sum; across a change the clock's zone tells.
LocalTime localTimeOf(std::chrono::sys_seconds u, const ClockReading& now, const std::optional<ClockReading>& previous,
                      const Clock& zone)
{
    if (u == now.utc)
        return now.local;
    const auto offsetOf = [](const ClockReading& r) { return r.local.time_since_epoch() - r.utc.time_since_epoch(); };
    const bool sameOffset = !previous || offsetOf(*previous) == offsetOf(now);
    return sameOffset ? LocalTime{u.time_since_epoch() + offsetOf(now)} : zone.toLocal(u);
}

std::vector<AlarmRecord> decodeAll(std::string_view file)
{
    std::vector<AlarmRecord> alarms;
    alarms.reserve(file.size() / AlarmRecordSize);
    for (std::size_t i = 0; i < file.size() / AlarmRecordSize; ++i)
        alarms.push_back(decodeAlarm(recordAt(file, i)));
    return alarms;
}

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

std::string_view Scheduler::alarmBytes(const std::filesystem::path& dataDir)
{
    // The path is built again only when the folder is another one.
    if (!filePath_ || fileDir_.native() != dataDir.native()) {
        fileDir_ = dataDir;
        filePath_ = alarmFilePath(dataDir);
        fileIdentity_ = {};
        fileRead_ = false;
    }
    const FileIdentity found = identifyFile(*filePath_);
    if (fileRead_ && found == fileIdentity_)
        return fileBuffer_;
    fileRead_ = true;
    ++fileReads_;
    FileIdentity read;
    readAlarmFile(dataDir, fileBuffer_, &read);
    // A file that could not be read is tried again once it changes, not
    // every second.
    fileIdentity_ = read.exists ? read : found;
    const std::string_view file = fileBuffer_;
    dueAt_.resize(file.size() / AlarmRecordSize);
    for (std::size_t i = 0; i < dueAt_.size(); ++i) {
        const ScheduleParts parts = splitForSchedule(fieldText(recordAt(file, i), AlarmField::TimeDays));
        DueAt& due = dueAt_[i];
        due.time = secondsOfDay(parts.time);
        due.days = 0;
        for (int d = 0; d < 7; ++d)
            if (isSetForDay(parts.days, d))
                due.days = static_cast<std::uint8_t>(due.days | 1u << d);
    }
    return file;
}

std::chrono::sys_seconds Scheduler::quietUntil(const ClockReading& now, const Clock& zone,
                                               std::chrono::seconds most) const
{
    using namespace std::chrono;
    most = std::clamp(most, seconds{1}, MaxQuiet);
    // Within the span the local times are a sum of seconds; a change of
    // offset ends it: the first second with the new offset is found by halves.
    const auto sameOffset = [&](seconds s) { return zone.toLocal(now.utc + s) == now.local + s; };
    if (!sameOffset(most)) {
        seconds lo{0};     // the offset holds here
        seconds hi = most; // and not here
        while (hi - lo > seconds{1}) {
            const seconds mid = lo + (hi - lo) / 2;
            (sameOffset(mid) ? lo : hi) = mid;
        }
        most = hi;
    }
    const LocalTime end = now.local + most;
    const local_days today = floor<days>(now.local);
    // A new date is a tick of its own, and comes before any alarm of that date.
    LocalTime first = std::min(end, LocalTime{today + days{1}});
    const unsigned weekday = 1u << WeekdayIndex(now.local);
    for (const DueAt& due : dueAt_) {
        const LocalTime t = today + due.time.value_or(days{1}); // never: past the span
        if (t > now.local && t < first && (due.days & weekday) != 0)
            first = t;
    }
    return now.utc + (first - now.local);
}

std::optional<std::chrono::sys_seconds> Scheduler::planQuiet(const Clock& zone, std::chrono::seconds most)
{
    if (!lastChecked_)
        return std::nullopt;
    // The plan is made from Bud.dat as it is now: a second wake within the
    // second already checked (the file written, then moved into place)
    // checks nothing and would plan from what the first one read.
    if (filePath_)
        alarmBytes(fileDir_);
    quietTill_ = quietUntil(*lastChecked_, zone, most);
    return quietTill_;
}

// The seconds one tick checks: from first up to now.
struct Scheduler::Span {
    ClockReading now;
    std::optional<ClockReading> previous; // the last tick's second
    std::chrono::sys_seconds first;
    // The local times after this one and before now's went by unchecked.
    std::optional<LocalTime> missedAfter;
};

// What one tick does, in order.
struct Scheduler::Plan {
    std::vector<MissedAlarm> missed;
    // The alarms to fire and the day changes (nullopt).
    std::vector<std::optional<AlarmRecord>> steps;
};

void Scheduler::tick(const ClockReading& now, const Clock& zone, const std::filesystem::path& dataDir)
{
    const std::optional<Span> span = claimSeconds(now);
    if (span)
        act(planSeconds(*span, zone, dataDir));
}

std::optional<Scheduler::Span> Scheduler::claimSeconds(const ClockReading& now)
{
    Span span{now, lastChecked_, now.utc, std::nullopt};
    const std::optional<ClockReading>& previous = span.previous;
    if (resumed_) {
        const ClockReading resumed = *resumed_;
        resumed_.reset();
        if (!previous && now.utc >= resumed.utc - MaxCatchUp) {
            latestLocal_ = resumed.local;
            latestAt_ = resumed.utc;
            span.missedAfter = resumed.local;
        }
    }

    // Those after the last one checked, up to now; after a big gap, or the
    // clock set back by more than a correction, the current second alone.
    // The seconds of a planned quiet asked for nothing and count as checked,
    // up to the planned one or up to now, whichever is first.
    const std::optional<std::chrono::sys_seconds> quiet = std::exchange(quietTill_, std::nullopt);
    if (previous) {
        std::chrono::sys_seconds from = previous->utc;
        if (quiet && now.utc > from)
            from = std::max(from, std::min(now.utc, *quiet) - 1s);
        const std::chrono::seconds step = now.utc - from;
        if (step == 0s)
            return std::nullopt; // this second has been checked
        if (step < 0s && step >= -MaxCatchUp)
            return std::nullopt; // the clock was corrected back: these seconds have been checked
        if (step > 0s && step <= MaxCatchUp)
            span.first = from + 1s;
        else if (step < 0s)
            latestLocal_.reset(); // the clock was set back: its times are checked again
        else
            span.missedAfter = latestLocal_; // a gap: only the current second is checked
    }

    // Claimed before anything fires.
    lastChecked_ = now;
    return span;
}

Scheduler::Plan Scheduler::planSeconds(const Span& span, const Clock& zone, const std::filesystem::path& dataDir)
{
    using std::chrono::sys_seconds;
    const ClockReading& now = span.now;
    // The due test compares numbers taken from TimeDays when the file was
    // read (the same answers as isDue); a record is decoded whole only when
    // it is due. A nested tick may read the file anew: all that is needed of
    // it here is taken before the first action runs.
    const std::string_view file = alarmBytes(dataDir);
    const std::vector<DueAt>& dueAt = dueAt_;

    Plan plan;
    // A gap jumps over the local times up to now's: their alarms are told, not run.
    if (span.missedAfter && *span.missedAfter < now.local)
        plan.missed = missedAlarms(decodeAll(file), *span.missedAfter, now.local, zone);

    std::optional<std::chrono::local_days> lastDate;
    if (span.previous)
        lastDate = std::chrono::floor<std::chrono::days>(span.previous->local);
    for (sys_seconds u = span.first; u <= now.utc; u += 1s) {
        const LocalTime s = localTimeOf(u, now, span.previous, zone);
        // A local time shown once more (the hour repeated as summer time
        // ends) has been checked.
        if (!latestLocal_ || s > *latestLocal_) {
            latestLocal_ = s;
            latestAt_ = u;
            const std::chrono::seconds time = s - std::chrono::floor<std::chrono::days>(s);
            const unsigned weekday = 1u << WeekdayIndex(s);
            for (std::size_t i = 0; i < dueAt.size(); ++i)
                if (dueAt[i].time == time && (dueAt[i].days & weekday) != 0)
                    plan.steps.push_back(decodeAlarm(recordAt(file, i)));
        }
        const auto date = std::chrono::floor<std::chrono::days>(s);
        if (lastDate && *lastDate != date)
            plan.steps.push_back(std::nullopt); // after the alarms of the new day's first second
        lastDate = date;
    }
    return plan;
}

void Scheduler::act(const Plan& plan)
{
    const bool dueOrMissed =
        !plan.missed.empty()
        || std::any_of(plan.steps.begin(), plan.steps.end(), [](const auto& step) { return step.has_value(); });
    if (dueOrMissed)
        actions_.aboutToAct();
    if (!plan.missed.empty())
        actions_.missed(plan.missed);
    for (const std::optional<AlarmRecord>& step : plan.steps) {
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
