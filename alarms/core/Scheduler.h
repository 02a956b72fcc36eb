#pragma once
// The alarm scheduler behind the one-second timer. Each tick checks every
// second after the last one checked, up to now, in order, each at most once;
// the seconds are counted in UTC, so a catch-up spans 60 real seconds whatever
// the wall clock does, and each is checked at the local time it had. When
// more than 60 seconds have passed (sleep, the clock set forward) only the
// current second is checked. A local time that has been checked already is
// not checked again when the wall clock shows it once more: the hour repeated
// as daylight saving time ends, or a zone further west. A step back of the
// clock by up to 60 seconds (a correction) checks nothing until the clock is
// past the last second checked; a bigger one is the clock being set, and
// checking starts afresh at the current second. All alarms due in a tick are
// found before the first fires, so an alarm behind another's message box
// fires when that box closes; ticks that arrive while a box is open check the
// later seconds (nested).

#include "platform/core/Clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
};

// The due test for one second: characters 1-8 of TimeDays equal its
// time-of-day text, and its weekday digit occurs from character 10 on.
bool isDue(std::string_view timeDays, std::string_view timeOfDay, int weekdayIndex);

class Scheduler {
public:
    explicit Scheduler(AlarmActions& actions) : actions_(actions) {}

    // One tick at the reading now; the clock gives the local times of the
    // seconds caught up when its offset from UTC changed since the last tick.
    // Bud.dat is read from appDir once per tick.
    void tick(const ClockReading& now, const Clock& zone, const std::filesystem::path& appDir);
    // One tick at the clock's current second.
    void tick(const Clock& clock, const std::filesystem::path& appDir) { tick(clock.read(), clock, appDir); }

private:
    AlarmActions& actions_;
    std::optional<ClockReading> lastChecked_; // the latest second checked
    std::optional<LocalTime> latestLocal_;    // the latest local time checked
    std::string fileBuffer_; // Bud.dat's bytes, its storage kept from tick to tick
};

} // namespace zor::alarms
