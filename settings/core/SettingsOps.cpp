#include "settings/core/SettingsOps.h"

#include "platform/core/AppError.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextForms.h"

#include <string>

namespace zor::settings {

namespace {

// Reads the values of the application key without ever creating it; when it
// cannot be opened every value reads as missing.
class AppKeyReader {
public:
    explicit AppKeyReader(SettingsStore& store) : store_(store), open_(store.openKey(AppKey, false)) {}

    std::optional<std::string> text(const std::string& name)
    {
        return open_ ? readTextValue(store_, AppKey, name) : std::nullopt;
    }
    std::int32_t number(const std::string& name, std::int32_t fallback)
    {
        const auto t = text(name);
        return t ? readWholeNumber(*t, fallback) : fallback;
    }
    bool flag(const std::string& name, bool fallback)
    {
        const auto t = text(name);
        return t ? readFlag(*t, fallback) : fallback;
    }

private:
    SettingsStore& store_;
    bool open_;
};

void readStoredValues(AppSettings& settings, PrefControls& controls, SettingsStore& store)
{
    AppKeyReader in(store);
    WorkingFont& font = *settings.font;

    if (const auto color = in.text("Color")) {
        const auto value = readColor(*color);
        if (!value)
            throw AppError("'" + *color + "' is not a valid integer value");
        settings.Color = *value;
    } else {
        settings.Color = clBtnHighlight;
    }

    const auto name = in.text("FontName");
    if (!name)
        font.name = WorkingFont{}.name;
    else if (!name->empty())
        font.name = limitFontName(*name);

    font.color = in.number("FontColor", clBlack);
    font.size = in.number("FontSize", 8);
    font.bold = in.flag("FontBold", false);
    font.italic = in.flag("FontItalik", false);

    settings.NoClose = in.flag("NoClose", true);
    controls.setNoClose(settings.NoClose);
    controls.setNoImen(in.flag("NoImen", false));
    settings.Notify = in.flag("Notify", true);
    controls.setNotify(settings.Notify);
    settings.ShowMissed = in.flag("ShowMissed", true);
    controls.setShowMissed(settings.ShowMissed);
    settings.days = in.number("days", 20);
    controls.setDays(settings.days);
}

} // namespace

void loadSettings(AppSettings& settings, PrefControls& controls, MainWindowLink& main, const Services& services)
{
    if (!settings.font)
        settings.font.emplace();
    // Creating the vendor key may fail; the values then simply read as missing.
    services.store.openKey(VendorKey, true);

    readStoredValues(settings, controls, services.store);

    settings.AutoRun = services.autostart.isEnabled();
    controls.setAutoRun(settings.AutoRun);

    controls.presetFontDialog(*settings.font);
    controls.presetColorDialog(settings.Color);

    if (controls.noImen() != settings.NoImen) {
        settings.NoImen = controls.noImen();
        main.clearBirthPane(); // the next re-read fills it with or without name days
    }

    const std::int32_t days = controls.days();
    if (days != main.lookAheadDays()) {
        main.setLookAheadDays(days);
        main.readEvents();
    }

    main.setTrayNoClose(controls.noClose());
}

void saveSettings(AppSettings& settings, PrefControls& controls, MainWindowLink& main, const Services& services)
{
    if (!settings.font)
        settings.font.emplace(WorkingFont{.name = "MS Sans Serif", .size = 8});
    services.store.openKey(VendorKey, true);

    // The values go to the store as one change, so a failed save leaves
    // none of them written; the spin field shows "0" for a text that is no
    // number only once that 0 is stored.
    if (!services.store.openKey(AppKey, true))
        throw AppError("Failed to create key " + AppSubkey);
    const WorkingFont& font = *settings.font;
    StoreBatch batch;
    batch.setText(AppKey, "Color", writeColor(settings.Color))
        .setText(AppKey, "FontColor", writeWholeNumber(font.color))
        .setText(AppKey, "FontName", font.name)
        .setText(AppKey, "FontSize", writeWholeNumber(font.size))
        .setText(AppKey, "FontBold", writeFlag(font.bold))
        .setText(AppKey, "FontItalik", writeFlag(font.italic))
        .setText(AppKey, "NoClose", writeFlag(controls.noClose()))
        .setText(AppKey, "NoImen", writeFlag(controls.noImen()))
        .setText(AppKey, "days", writeWholeNumber(controls.typedDays().value_or(0)))
        .setText(AppKey, "Notify", writeFlag(controls.notify()))
        .setText(AppKey, "ShowMissed", writeFlag(controls.showMissed()));
    if (const BatchResult written = services.store.apply(batch); !written.ok())
        throw AppError("Failed to set data for '" + batch.edits()[*written.failedAt].name + "'");
    controls.days();
    settings.Notify = controls.notify();
    settings.ShowMissed = controls.showMissed();

    if (controls.autoRun()) {
        if (!services.autostart.prepare())
            throw AppError("Failed to create key " + RunSubkey);
        if (!services.autostart.enable(services.executable))
            throw AppError("Failed to set data for '" + AutostartValueName + "'");
    } else {
        services.autostart.disable();
    }

    main.readProp();
    main.readEvents();
}

} // namespace zor::settings
