#include "alarms/core/MissedAlarms.h"

#include "alarms/core/Scheduler.h"
#include "alarms/core/TimeDays.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zor::alarms {

namespace {

using namespace std::chrono_literals;

// Whether the clock shows the local time at some instant. The instants that
// could show it lie within the widest offsets from UTC of it; the offsets in
// force there are tried.
bool shownOnClock(LocalTime t, const Clock& zone)
{
    const std::chrono::sys_seconds guess{t.time_since_epoch()};
    const std::array probes{guess - 14h, guess, guess + 14h};
    for (const std::chrono::sys_seconds probe : probes) {
        const std::chrono::seconds offset = zone.toLocal(probe).time_since_epoch() - probe.time_since_epoch();
        if (zone.toLocal(std::chrono::sys_seconds{t.time_since_epoch() - offset}) == t)
            return true;
    }
    return false;
}

} // namespace

std::vector<MissedAlarm> missedAlarms(const std::vector<AlarmRecord>& alarms, LocalTime after, LocalTime before,
                                      const Clock& zone)
{
    using std::chrono::days;
    std::vector<MissedAlarm> missed;
    const LocalTime from = std::max(after, before - MissedLookBack);
    if (from >= before)
        return missed;
    // Each alarm's time on every date of the gap, judged by the due test of
    // that moment.
    for (auto date = std::chrono::floor<days>(from); date <= std::chrono::floor<days>(before); date += days{1}) {
        for (const AlarmRecord& alarm : alarms) {
            const std::optional<std::chrono::seconds> time = secondsOfDay(splitForSchedule(alarm.TimeDays).time);
            if (!time)
                continue; // never equal to the clock's text
            const LocalTime t = date + *time;
            if (t <= from || t >= before || !shownOnClock(t, zone))
                continue;
            if (isDue(alarm.TimeDays, TimeOfDayText(t), WeekdayIndex(t)))
                missed.push_back({t, alarm});
        }
    }
    std::stable_sort(missed.begin(), missed.end(),
                     [](const MissedAlarm& a, const MissedAlarm& b) { return a.when < b.when; });
    return missed;
}

} // namespace zor::alarms
