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

#include <optional>
#include <string>
#include <string_view>

namespace zor::alarms {

inline const std::string LastCheckedValue = "LastChecked";

// "YYYY-MM-DD HH:MM:SS +HHMM" (or "-HHMM").
std::string lastCheckedText(const ClockReading& checked);
// The reading of such a text; nothing for any other text.
std::optional<ClockReading> parseLastChecked(std::string_view text, const Clock& zone);

// The value in the store. It is written when it matters, never by the clock
// alone, so an idle program does not write to the disk: at the first check
// of a run, as alarms fire or are told as missed (before they run, so that a
// run ending inside one never lists it again), when the clock was set back
// behind what was written, and at the end. Between two writes no alarm was
// due unrun and untold, so a run that ends without the last write lists what
// follows it, the same alarms as the store's newest value would have.
class CheckMemory {
public:
    explicit CheckMemory(SettingsStore& store) : store_(store) {}

    // What the store holds; nothing for a first start, or a value that is no
    // such text.
    std::optional<ClockReading> recall(const Clock& zone) const;
    // The scheduler has checked up to `checked`. Written at once when nothing
    // was written yet in this run, or when it lies before the last check
    // written (the clock was set back: the store would hold a time still to
    // come); otherwise kept for keep().
    void note(const ClockReading& checked);
    // Writes what was noted and is not in the store yet; a failed write is
    // tried again at the next keep().
    void keep();

private:
    void write();

    SettingsStore& store_;
    std::optional<ClockReading> noted_;
    std::optional<ClockReading> tried_;  // the last check a write was tried for
    std::optional<std::string> written_; // the text last written
};

} // namespace zor::alarms
