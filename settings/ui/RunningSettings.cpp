#include "settings/ui/RunningSettings.h"

#include "settings/ui/FontColor.h"

#include <QApplication>

namespace zor::settings {

RunningSettings::RunningSettings(MainWindowLink& main, const Services& services) : main_(main), services_(services) {}

void RunningSettings::load(PrefControls& controls)
{
    loadSettings(settings_, controls, main_, services_);
}

void RunningSettings::save(PrefControls& controls)
{
    saveSettings(settings_, controls, main_, services_);
}

void RunningSettings::fill(PrefControls& controls) const
{
    controls.setAutoRun(autoRun_);
    controls.setNoClose(noClose_);
    controls.setNoImen(noImen_);
    controls.setNotify(notify_);
    controls.setShowMissed(showMissed_);
    controls.setDays(days_);
    controls.presetFontDialog(settings_.font.value_or(WorkingFont{}));
    controls.presetColorDialog(settings_.Color);
}

QFont RunningSettings::workingFont() const
{
    return toQFont(settings_.font.value_or(WorkingFont{}));
}

QColor RunningSettings::workingFontColor() const
{
    const std::int32_t color = settings_.font ? settings_.font->color : WorkingFont{}.color;
    return toQColor(color, QApplication::palette(), QPalette::Text);
}

QColor RunningSettings::backgroundColor() const
{
    return toQColor(settings_.Color, QApplication::palette(), QPalette::Base);
}

} // namespace zor::settings
