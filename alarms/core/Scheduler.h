#pragma once
// The alarm scheduler behind the one-second timer. Each tick checks every
// second after the last one checked, up to now, in order, each at most once;
// the seconds are counted in UTC, so a catch-up spans 60 real seconds whatever
// the wall clock does, and each is checked at the local time it had. When
// more than 60 seconds have passed (sleep, the clock set forward) only the
// current second is checked; the seconds of a quiet the scheduler planned
// (planQuiet) count as checked and are no such gap. A local time that has been checked already is
// not checked again when the wall clock shows it once more: the hour repeated
// as daylight saving time ends, or a zone further west. A step back of the
// clock by up to 60 seconds (a correction) checks nothing until the clock is
// past the last second checked; a bigger one is the clock being set, and
// checking starts afresh at the current second. The alarms of the local
// times that a gap of more than 60 seconds jumps over are not run but told as
// missed (AlarmActions::missed); so are those between the last local time a
// run before this one checked and the first tick (resumeAfter), where no
// catch-up runs at all: an alarm long gone must not shut the computer down or
// ring at start-up. All alarms due in a tick are
// found before the first fires, so an alarm behind another's message box
// fires when that box closes; ticks that arrive while a box is open check the
// later seconds (nested).

#include "alarms/core/MissedAlarms.h"
#include "platform/core/Clock.h"
#include "platform/core/TextFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::alarms {

// What a firing alarm does, and the midnight refresh. Texts are the record's
// Windows-1251 bytes.
class AlarmActions {
public:
    virtual ~AlarmActions() = default;
    virtual void shutDown() = 0;
    virtual void playSound(const std::string& wav) = 0;
    virtual void openProgram(const std::string& run) = 0;
    // Modal: further ticks may run inside it.
    virtual void showMessage(const std::string& msg) = 0;
    // The local date changed between two checked seconds: re-read the panes and the weekday.
    virtual void dayChanged() = 0;
    // Alarms that were due at local times no tick checked; none of them has
    // run or will. Oldest first, never empty. Told before the tick's own alarms run.
    virtual void missed(const std::vector<MissedAlarm>& alarms) = 0;
    // The tick is about to tell missed alarms or run due ones, once before
    // the first of them; checkedUpTo() covers their seconds already.
    virtual void aboutToAct() {}
};

// The due test for one second: characters 1-8 of TimeDays equal its
// time-of-day text, and its weekday digit occurs from character 10 on.
bool isDue(std::string_view timeDays, std::string_view timeOfDay, int weekdayIndex);

class Scheduler {
public:
    explicit Scheduler(AlarmActions& actions) : actions_(actions) {}

    // One tick at the reading now; the clock gives the local times of the
    // seconds caught up when its offset from UTC changed since the last tick.
    // Bud.dat in dataDir is looked at once per tick and read again only when
    // its identity (file, length, content and status times) changed since
    // the last read, so a saved change still counts from the next tick on.
    void tick(const ClockReading& now, const Clock& zone, const std::filesystem::path& dataDir);
    // One tick at the clock's current second.
    void tick(const Clock& clock, const std::filesystem::path& dataDir) { tick(clock.read(), clock, dataDir); }

    // Before the first tick: a run before this one checked the local times up
    // to checked.local, at the instant checked.utc. The first tick then tells
    // the alarms due after that local time and before its own second as
    // missed. A first tick more than 60 seconds before checked.utc finds the
    // clock set back and tells nothing.
    void resumeAfter(const ClockReading& checked) { resumed_ = checked; }
    // The latest local time checked and the instant it was checked at, for a
    // later run's resumeAfter; nothing before a tick has checked one.
    std::optional<ClockReading> checkedUpTo() const;

    // The first second after now that asks for a tick, at most `most` later
    // (an hour at the longest): one with an alarm of Bud.dat as last read
    // due, the first of a new date, or the first with another offset from
    // UTC. A change of Bud.dat, of the clock or of the zone is not foreseen
    // here, so whoever sleeps on it wakes for those too.
    std::chrono::sys_seconds quietUntil(const ClockReading& now, const Clock& zone, std::chrono::seconds most) const;
    // The same from the latest second checked, kept as the plan of the next
    // tick: one that comes before that second is no gap, whatever the time
    // since the last one (a wake), and checks its own second only, the
    // seconds skipped having asked for nothing; one that comes up to 60
    // seconds after it catches up from it; a later one is sleep or the clock
    // set, as for ticks without a plan. Nothing before the first check.
    std::optional<std::chrono::sys_seconds> planQuiet(const Clock& zone, std::chrono::seconds most);
    static constexpr std::chrono::seconds MaxQuiet{3600};

    // How many times Bud.dat was read (or tried) since the scheduler was made.
    std::uint64_t fileReads() const { return fileReads_; }

private:
    struct Span;
    struct Plan;

    // Which seconds this tick checks; claims them, so that a tick nested in a
    // message box goes on after them. Nothing when none is left to check.
    std::optional<Span> claimSeconds(const ClockReading& now);
    // What the claimed seconds ask for: the alarms a gap jumped over, those
    // due and the day changes, copied out of the file before anything runs.
    Plan planSeconds(const Span& span, const Clock& zone, const std::filesystem::path& dataDir);
    // Tells the missed alarms, then fires the due ones and the day changes in order.
    void act(const Plan& plan);

    // Bud.dat's records as of this tick, read again when the file changed.
    std::string_view alarmBytes(const std::filesystem::path& dataDir);

    AlarmActions& actions_;
    std::optional<ClockReading> lastChecked_;       // the latest second checked
    std::optional<LocalTime> latestLocal_;          // the latest local time checked
    std::chrono::sys_seconds latestAt_{};           // when it was checked
    std::optional<ClockReading> resumed_;           // until the first tick
    std::optional<std::chrono::sys_seconds> quietTill_; // the plan for the next tick
    std::string fileBuffer_;                        // Bud.dat's bytes as last read
    std::filesystem::path fileDir_;                 // the folder of filePath_
    std::optional<std::filesystem::path> filePath_; // Bud.dat in fileDir_
    bool fileRead_ = false;                         // fileBuffer_ holds filePath_'s bytes
    FileIdentity fileIdentity_;                     // the version they are
    // Each record's due test, taken from its TimeDays when the file is read:
    // the second of the day (none for a time no clock shows) and a bit per weekday.
    struct DueAt {
        std::optional<std::chrono::seconds> time;
        std::uint8_t days = 0;
    };
    std::vector<DueAt> dueAt_;
    std::uint64_t fileReads_ = 0;
};

} // namespace zor::alarms
