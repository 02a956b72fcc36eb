#pragma once
// The last local time the scheduler checked, kept in the settings store
// between runs, so that a run can tell the alarms that were due while the
// program was not running. The value LastChecked under the program's key holds
// it as a local date-time with the offset from UTC it had then,
// "2026-12-25 04:25:00 +0100"; the offset makes the hour repeated as summer
// time ends unambiguous. A text without it, "2026-12-25 04:25:00", is read
// too, at the offset the zone has at that time.

#include "platform/core/Clock.h"
#include "platform/core/SettingsStore.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zor::alarms {

inline const std::string LastCheckedValue = "LastChecked";

// "YYYY-MM-DD HH:MM:SS +HHMM" (or "-HHMM").
std::string lastCheckedText(const ClockReading& checked);
// The reading of such a text; nothing for any other text.
std::optional<ClockReading> parseLastChecked(std::string_view text, const Clock& zone);

// The value in the store, written at most once a minute while the program
// runs, so that the store's file is not rewritten every second, and once more
// at its end.
class CheckMemory {
public:
    static constexpr std::chrono::seconds WriteEvery{60};

    explicit CheckMemory(SettingsStore& store) : store_(store) {}

    // What the store holds; nothing for a first start, or a value that is no
    // such text.
    std::optional<ClockReading> recall(const Clock& zone) const;
    // The scheduler has checked up to `checked`; written when nothing was
    // written yet in this run or the last write is at least WriteEvery away
    // from now (either way: the clock may have been set back).
    void note(const ClockReading& checked, std::chrono::sys_seconds now);
    // Writes what was noted and is not in the store yet.
    void flush();

private:
    void write(std::chrono::sys_seconds now);

    SettingsStore& store_;
    std::optional<std::string> noted_;
    std::optional<std::string> written_;
    std::optional<std::chrono::sys_seconds> lastWrite_;
};

} // namespace zor::alarms
