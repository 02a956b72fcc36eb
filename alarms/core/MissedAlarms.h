#pragma once
// The alarms whose seconds went by while nothing checked them: the program
// was not running, the computer slept, the clock was set forward. They are
// found by the scheduler's own due test, only listed, never run.

#include "alarms/core/AlarmRecord.h"
#include "platform/core/Clock.h"

#include <chrono>
#include <vector>

namespace zor::alarms {

// How far back a gap is looked into.
inline constexpr std::chrono::days MissedLookBack{7};

struct MissedAlarm {
    LocalTime when; // the local time at which it was due
    AlarmRecord alarm;

    bool operator==(const MissedAlarm&) const = default;
};

// The alarms due at a local time after `after` and before `before` (both
// left out), no more than MissedLookBack before `before`, that the clock of
// `zone` showed at all (the hour left out as summer time begins never is);
// each local time once, also when the clock showed it twice. Oldest first,
// the alarms of one second in file order.
std::vector<MissedAlarm> missedAlarms(const std::vector<AlarmRecord>& alarms, LocalTime after, LocalTime before,
                                      const Clock& zone);

} // namespace zor::alarms
