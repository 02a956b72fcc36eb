#pragma once
// The alarm scheduler behind the one-second timer. Each tick checks every
// second after the last one checked, up to now, in order, each at most once;
// when the gap is over 60 seconds (sleep, a clock change) only the current
// second is checked. All alarms due in a tick are found before the first
// fires, so an alarm behind another's message box fires when that box closes;
// ticks that arrive while a box is open check the later seconds (nested).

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
    // The date changed between two checked seconds: re-read the panes and the weekday.
    virtual void dayChanged() = 0;
};

// The due test for one second: characters 1-8 of TimeDays equal its
// time-of-day text, and its weekday digit occurs from character 10 on.
bool isDue(std::string_view timeDays, std::string_view timeOfDay, int weekdayIndex);

class Scheduler {
public:
    explicit Scheduler(AlarmActions& actions) : actions_(actions) {}

    // One tick at the local time now; Bud.dat is read from appDir once per tick.
    void tick(LocalTime now, const std::filesystem::path& appDir);

private:
    AlarmActions& actions_;
    std::optional<LocalTime> lastChecked_;
    std::string fileBuffer_; // Bud.dat's bytes, its storage kept from tick to tick
};

} // namespace zor::alarms
