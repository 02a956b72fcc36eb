#pragma once
// Recording stand-ins for the preferences window's controls and the main
// window, sharing one log so that the order of their calls can be checked.

#include "platform/core/TextForms.h"
#include "settings/core/SettingsOps.h"

#include <functional>
#include <string>
#include <vector>

namespace zor::settings::recorders {

using CallLog = std::vector<std::string>;

class RecordingControls final : public PrefControls {
public:
    explicit RecordingControls(CallLog& log) : log_(log) {}

    void setAutoRun(bool on) override { autoRunBox = on; log_.push_back("setAutoRun " + writeFlag(on)); }
    bool autoRun() const override { return autoRunBox; }
    void setNoClose(bool on) override { noCloseBox = on; log_.push_back("setNoClose " + writeFlag(on)); }
    bool noClose() const override { return noCloseBox; }
    void setNoImen(bool on) override { noImenBox = on; log_.push_back("setNoImen " + writeFlag(on)); }
    bool noImen() const override { return noImenBox; }
    void setNotify(bool on) override { notifyBox = on; }
    bool notify() const override { return notifyBox; }
    void setShowMissed(bool on) override { showMissedBox = on; }
    bool showMissed() const override { return showMissedBox; }
    void setDays(std::int32_t days) override
    {
        daysText = writeWholeNumber(days);
        log_.push_back("setDays " + daysText);
    }
    std::optional<std::int32_t> typedDays() const override { return parseWholeNumber(daysText); }
    std::int32_t days() override
    {
        const auto n = parseWholeNumber(daysText);
        if (!n)
            daysText = "0";
        return n.value_or(0);
    }
    void presetFontDialog(const WorkingFont& font) override
    {
        fontPreset = font;
        log_.push_back("presetFont " + font.name + " " + writeWholeNumber(font.size));
    }
    void presetColorDialog(std::int32_t color) override
    {
        colorPreset = color;
        log_.push_back("presetColor " + writeColor(color));
    }

    bool autoRunBox = false;
    bool noCloseBox = true;
    bool noImenBox = false;
    bool notifyBox = true;
    bool showMissedBox = true;
    std::string daysText = "20";
    WorkingFont fontPreset;
    std::int32_t colorPreset = 0;

private:
    CallLog& log_;
};

class RecordingMain final : public MainWindowLink {
public:
    explicit RecordingMain(CallLog& log) : log_(log) {}

    std::int32_t lookAheadDays() const override { return lookAhead; }
    void setLookAheadDays(std::int32_t days) override
    {
        lookAhead = days;
        log_.push_back("setLookAheadDays " + writeWholeNumber(days));
    }
    void readEvents() override { log_.push_back("readEvents"); }
    void readProp() override
    {
        log_.push_back("readProp");
        if (onReadProp)
            onReadProp();
    }
    void clearBirthPane() override { log_.push_back("clearBirthPane"); }
    void setTrayNoClose(bool on) override { log_.push_back("setTrayNoClose " + writeFlag(on)); }

    std::int32_t lookAhead = 0;
    std::function<void()> onReadProp; // the real readProp loads the settings

private:
    CallLog& log_;
};

} // namespace zor::settings::recorders
