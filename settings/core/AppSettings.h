#pragma once
// The settings while the program runs.

#include "settings/file/ColorForms.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zor::settings {

inline constexpr std::size_t MaxFontNameLength = 31; // characters

// The working font: face, size in points, colour value and styles. Underline
// and strike-out come from the font dialog and are never stored.
struct WorkingFont {
    std::string name = "MS Sans Serif"; // UTF-8, at most MaxFontNameLength characters
    std::int32_t size = 8;
    std::int32_t color = clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const WorkingFont&) const = default;
};

struct AppSettings {
    std::int32_t Color = clBtnHighlight;
    std::optional<WorkingFont> font; // none until the first load or save makes it
    bool NoClose = true;
    bool NoImen = false;
    bool Notify = true; // remind of today's events on the desktop
    bool ShowMissed = true; // list the alarms due while the program was not running or the computer slept
    std::int32_t days = 20;
    bool AutoRun = false;
};

// Cuts a UTF-8 face name to MaxFontNameLength characters.
std::string limitFontName(const std::string& name);

} // namespace zor::settings
