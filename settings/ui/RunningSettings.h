#pragma once
// The settings of the run, held without a window from the start. The start-up
// load and every later reload go through it; the preferences window, made
// only when first shown, loads and saves into the same record.

#include "platform/core/Services.h"
#include "settings/core/AppSettings.h"
#include "settings/core/SettingsOps.h"

#include <QColor>
#include <QFont>

namespace zor::settings {

class RunningSettings final : public PrefControls {
public:
    RunningSettings(MainWindowLink& main, const Services& services);

    AppSettings& appSettings() { return settings_; }
    const AppSettings& appSettings() const { return settings_; }

    // The working font and the background colour as Qt's; the system colours
    // are resolved against the application's palette.
    QFont workingFont() const;
    QColor workingFontColor() const;
    QColor backgroundColor() const;

    // Load and save through the given controls (the window's) or through the
    // holder's own values; both throw AppError (the callers show it).
    void load() { load(*this); }
    void load(PrefControls& controls);
    void save(PrefControls& controls);
    // Gives controls the values of the last load through the holder, and the
    // font and colour dialogs the working font and background.
    void fill(PrefControls& controls) const;

    // PrefControls: the values as the last load left them.
    void setAutoRun(bool on) override { autoRun_ = on; }
    bool autoRun() const override { return autoRun_; }
    void setNoClose(bool on) override { noClose_ = on; }
    bool noClose() const override { return noClose_; }
    void setNoImen(bool on) override { noImen_ = on; }
    bool noImen() const override { return noImen_; }
    void setNotify(bool on) override { notify_ = on; }
    bool notify() const override { return notify_; }
    void setShowMissed(bool on) override { showMissed_ = on; }
    bool showMissed() const override { return showMissed_; }
    void setDays(std::int32_t days) override { days_ = days; }
    std::int32_t days() override { return days_; }
    std::optional<std::int32_t> typedDays() const override { return days_; }
    // No dialog to preset: the window presets its own when it loads.
    void presetFontDialog(const WorkingFont&) override {}
    void presetColorDialog(std::int32_t) override {}

private:
    MainWindowLink& main_;
    Services services_;
    AppSettings settings_;
    bool autoRun_ = false;
    bool noClose_ = true;
    bool noImen_ = false;
    bool notify_ = true;
    bool showMissed_ = true;
    std::int32_t days_ = 0;
};

} // namespace zor::settings
