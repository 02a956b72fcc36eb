#pragma once
// Loading the settings from the store and saving them, in the fixed orders
// the preferences window and the main window rely on.

#include "platform/core/Services.h"
#include "settings/core/AppSettings.h"

#include <cstdint>
#include <optional>

namespace zor::settings {

// The preferences window's controls as load and save see them.
class PrefControls {
public:
    virtual ~PrefControls() = default;
    virtual void setAutoRun(bool on) = 0;
    virtual bool autoRun() const = 0;
    virtual void setNoClose(bool on) = 0;
    virtual bool noClose() const = 0;
    virtual void setNoImen(bool on) = 0;
    virtual bool noImen() const = 0;
    virtual void setNotify(bool on) = 0;
    virtual bool notify() const = 0;
    virtual void setShowMissed(bool on) = 0;
    virtual bool showMissed() const = 0;
    virtual void setDays(std::int32_t days) = 0;
    // The spin field's text read as a whole number; text that is not one
    // reads as 0 and the field's text becomes "0".
    virtual std::int32_t days() = 0;
    // The spin field's text read as a whole number, the text left as it is;
    // nothing when it is not one.
    virtual std::optional<std::int32_t> typedDays() const = 0;
    // Presets of the font and colour dialogs for their next showing.
    virtual void presetFontDialog(const WorkingFont& font) = 0;
    virtual void presetColorDialog(std::int32_t color) = 0;
};

// What load and save need of the main window.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    virtual std::int32_t lookAheadDays() const = 0;
    virtual void setLookAheadDays(std::int32_t days) = 0;
    virtual void readEvents() = 0;           // the re-read of both panes
    virtual void readProp() = 0;             // load, then give the panes font and background
    virtual void clearBirthPane() = 0;
    virtual void setTrayNoClose(bool on) = 0;
};

// Reads the store into the settings and the controls, then applies what
// changed. Throws AppError when a value is of the wrong type or the colour
// text is no colour; what was read before it keeps its place.
void loadSettings(AppSettings& settings, PrefControls& controls, MainWindowLink& main, const Services& services);

// Writes the controls and the working font and colour to the store as one
// change (all the values or none), then runs the main window's readProp and
// re-read. Throws AppError "Failed to create key ..." or "Failed to set data
// for '...'" with none of the values written and the controls untouched.
void saveSettings(AppSettings& settings, PrefControls& controls, MainWindowLink& main, const Services& services);

} // namespace zor::settings
