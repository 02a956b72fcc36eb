#include "Recorders.h"

#include "platform/core/AppError.h"
#include "platform/core/Autostart.h"
#include "platform/core/StoreLayout.h"
#include "settings/core/AppSettings.h"
#include "settings/core/SettingsOps.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zor::settings {
namespace {

using recorders::CallLog;
using recorders::RecordingControls;
using recorders::RecordingMain;
using Names = std::vector<std::string>;

const char* const NoError = "<no error>";

std::string errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const AppError& e) {
        return e.what();
    }
    return NoError;
}

// A store, an autostart entry, the controls and the main window, fresh for each use.
struct Harness {
    fakes::MemoryStore store;
    fakes::FakeAutostart autostart;
    fakes::FakeAlarmServices alarmServices;
    Services services{store, autostart, alarmServices, "/opt/zoryanka/bin/zoryanka", "/opt/zoryanka/bin",
                      "/opt/zoryanka/bin"};
    CallLog calls;
    RecordingControls controls{calls};
    RecordingMain window{calls};
    AppSettings settings;

    void load() { loadSettings(settings, controls, window, services); }
    void save() { saveSettings(settings, controls, window, services); }
    std::string loadError() { return errorOf([this] { load(); }); }
    std::string saveError() { return errorOf([this] { save(); }); }
    // The texts of the application key in stored order, "name=text".
    Names stored()
    {
        Names out;
        for (const std::string& name : store.valueNames(AppKey))
            out.push_back(name + "=" + readTextValue(store, AppKey, name).value_or("<missing>"));
        return out;
    }
};

struct LoadSave : ::testing::Test, Harness {};

const Names AllValueNames = {"Color", "FontColor", "FontName", "FontSize", "FontBold",
                             "FontItalik", "NoClose", "NoImen", "days", "Notify", "ShowMissed"};

TEST_F(LoadSave, LoadOfAnEmptyStoreGivesTheDefaultsAndCreatesOnlyTheVendorKey)
{
    load();

    EXPECT_EQ(settings.Color, clBtnHighlight);
    ASSERT_TRUE(settings.font.has_value());
    EXPECT_EQ(settings.font->name, "MS Sans Serif");
    EXPECT_EQ(settings.font->size, 8);
    EXPECT_EQ(settings.font->color, 0);
    EXPECT_FALSE(settings.font->bold);
    EXPECT_FALSE(settings.font->italic);
    EXPECT_TRUE(settings.NoClose);
    EXPECT_FALSE(settings.NoImen);
    EXPECT_EQ(settings.days, 20);
    EXPECT_FALSE(settings.AutoRun);

    EXPECT_EQ(store.keys(), (Names{"\\Software", "\\Software\\Brisvale"}));
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(calls, (Names{"setNoClose 1", "setNoImen 0", "setDays 20", "setAutoRun 0",
                            "presetFont MS Sans Serif 8", "presetColor clBtnHighlight",
                            "setLookAheadDays 20", "readEvents", "setTrayNoClose 1"}));
    EXPECT_EQ(window.lookAhead, 20);
    EXPECT_EQ(controls.fontPreset, *settings.font);
    EXPECT_EQ(controls.colorPreset, clBtnHighlight);

    // The same look-ahead again: no re-read.
    calls.clear();
    load();
    EXPECT_EQ(calls, (Names{"setNoClose 1", "setNoImen 0", "setDays 20", "setAutoRun 0",
                            "presetFont MS Sans Serif 8", "presetColor clBtnHighlight", "setTrayNoClose 1"}));

    // A box left clear by the user is set again by a load that finds no value.
    controls.notifyBox = false;
    settings.Notify = false;
    controls.showMissedBox = false;
    settings.ShowMissed = false;
    load();
    EXPECT_TRUE(settings.Notify);
    EXPECT_TRUE(controls.notifyBox);
    EXPECT_TRUE(settings.ShowMissed);
    EXPECT_TRUE(controls.showMissedBox);
}

TEST_F(LoadSave, LoadReportsTheAutostartEntry)
{
    autostart.entry = services.executable;
    load();
    EXPECT_TRUE(settings.AutoRun);
    EXPECT_TRUE(controls.autoRunBox);
}

TEST_F(LoadSave, LoadTakesTheStoredValuesAndAppliesWhatChanged)
{
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"Color", "clWhite"}, {"FontName", "Liberation Serif"}, {"FontColor", "$00FF8040"},
             {"FontSize", "14"}, {"FontBold", "1"}, {"FontItalik", "2"},
             {"NoClose", "0"}, {"NoImen", "1"}, {"days", "-5"}, {"Notify", "0"}, {"ShowMissed", "0"}})
        store.putText(AppKey, name, text);
    // Styles the store does not keep survive the load.
    settings.font = WorkingFont{.underline = true, .strikeOut = true};

    load();

    EXPECT_EQ(settings.Color, clWhite);
    EXPECT_EQ(*settings.font, (WorkingFont{"Liberation Serif", 14, 0x00FF8040, true, true, true, true}));
    EXPECT_FALSE(settings.NoClose);
    EXPECT_TRUE(settings.NoImen);
    EXPECT_FALSE(settings.Notify);
    EXPECT_FALSE(controls.notifyBox);
    EXPECT_FALSE(settings.ShowMissed);
    EXPECT_FALSE(controls.showMissedBox);
    EXPECT_EQ(settings.days, -5);
    EXPECT_EQ(window.lookAhead, -5);
    EXPECT_EQ(calls, (Names{"setNoClose 0", "setNoImen 1", "setDays -5", "setAutoRun 0",
                            "presetFont Liberation Serif 14", "presetColor clWhite", "clearBirthPane",
                            "setLookAheadDays -5", "readEvents", "setTrayNoClose 0"}));

    // Clearing the flags in the store clears only those styles.
    store.putText(AppKey, "FontBold", "0");
    store.putText(AppKey, "FontItalik", "yes");
    load();
    EXPECT_FALSE(settings.font->bold);
    EXPECT_FALSE(settings.font->italic);
    EXPECT_TRUE(settings.font->underline);
    EXPECT_TRUE(settings.font->strikeOut);
}

TEST(LoadFontName, MissingGivesTheDefaultEmptyKeepsTheNameLongIsCut)
{
    const std::string cyr30 = "Шрифт для заметок и праздников";
    struct Case {
        std::optional<std::string> stored;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, "MS Sans Serif"},
        {"", "Arial"},
        {"Courier New", "Courier New"},
        {cyr30 + "ЖЖЖЖЖЖЖЖЖЖ", cyr30 + "Ж"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        Harness h;
        h.settings.font = WorkingFont{.name = "Arial"};
        if (c.stored)
            h.store.putText(AppKey, "FontName", *c.stored);
        h.load();
        EXPECT_EQ(h.settings.font->name, c.expected);
    }
}

TEST_F(LoadSave, LoadStopsAtAValueThatIsNotTextKeepingWhatWasReadBefore)
{
    store.putText(AppKey, "NoClose", "0");
    store.putText(AppKey, "NoImen", "1");
    store.put(AppKey, "days", StoredValue{ValueType::WholeNumber, {}, 30});
    autostart.entry = services.executable;
    settings.days = 33;
    controls.daysText = "33";
    window.lookAhead = 7;

    EXPECT_EQ(loadError(), "Invalid data type for 'days'");

    EXPECT_EQ(calls, (Names{"setNoClose 0", "setNoImen 1"}));
    EXPECT_FALSE(settings.NoClose);
    EXPECT_FALSE(settings.NoImen); // the field follows the box only after the reads
    EXPECT_EQ(settings.days, 33);
    EXPECT_EQ(controls.daysText, "33");
    EXPECT_EQ(window.lookAhead, 7);
    EXPECT_FALSE(settings.AutoRun);
}

TEST(LoadColor, ATextThatIsNoColourStopsTheLoadBeforeAnythingElseIsRead)
{
    struct Case {
        StoredValue color;
        std::string message;
    };
    const Case cases[] = {
        {{ValueType::Text, "red", 0}, "'red' is not a valid integer value"},
        {{ValueType::Text, "", 0}, "'' is not a valid integer value"},
        {{ValueType::Text, " clRed", 0}, "' clRed' is not a valid integer value"},
        {{ValueType::WholeNumber, {}, 255}, "Invalid data type for 'Color'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Harness h;
        h.store.put(AppKey, "Color", c.color);
        h.store.putText(AppKey, "FontName", "Courier New");
        h.store.putText(AppKey, "FontSize", "12");
        h.settings.Color = clWhite;
        h.settings.font = WorkingFont{.name = "Arial"};

        EXPECT_EQ(h.loadError(), c.message);
        EXPECT_EQ(h.settings.Color, clWhite);
        EXPECT_EQ(*h.settings.font, WorkingFont{.name = "Arial"});
        EXPECT_TRUE(h.calls.empty());
    }
}

TEST_F(LoadSave, LoadAcceptsExpandableTextAndIdentifiersInAnyCase)
{
    store.put(AppKey, "Color", StoredValue{ValueType::ExpandText, "CLRED", 0});
    load();
    EXPECT_EQ(settings.Color, clRed);
}

TEST_F(LoadSave, SaveOfTheDefaultsWritesEveryValueInOrderThenReloadsAndReReads)
{
    save();

    // One batch of all the values, in their order.
    Names expectedLog{"open \\Software\\Brisvale create", "open \\Software\\Brisvale\\Quillon create",
                      "batch " + std::to_string(AllValueNames.size())};
    const Names texts = {"clBtnHighlight", "0", "MS Sans Serif", "8", "0", "0", "1", "0", "20", "1", "1"};
    for (std::size_t i = 0; i < AllValueNames.size(); ++i)
        expectedLog.push_back("set \\Software\\Brisvale\\Quillon " + AllValueNames[i] + "=" + texts[i]);
    EXPECT_EQ(store.log, expectedLog);
    EXPECT_EQ(store.batches, 1);
    EXPECT_EQ(store.valueNames(AppKey), AllValueNames);
    EXPECT_EQ(calls, (Names{"readProp", "readEvents"}));
    EXPECT_EQ(settings.font, WorkingFont{});
    // Autostart off and no entry: removing it is quiet.
    EXPECT_EQ(autostart.disableCalls, 1);
    EXPECT_FALSE(autostart.entry.has_value());
}

TEST_F(LoadSave, SaveWritesTheControlsAsTheyStand)
{
    controls.noCloseBox = false;
    controls.noImenBox = true;
    controls.daysText = "abc";
    controls.autoRunBox = true;
    controls.notifyBox = false;
    controls.showMissedBox = false;
    settings.font = WorkingFont{"Arial", 11, 0x00123456, true, false};

    save();

    EXPECT_EQ(stored(), (Names{"Color=clBtnHighlight", "FontColor=1193046", "FontName=Arial", "FontSize=11",
                               "FontBold=1", "FontItalik=0", "NoClose=0", "NoImen=1", "days=0", "Notify=0",
                               "ShowMissed=0"}));
    EXPECT_EQ(controls.daysText, "0"); // the field shows what was stored
    EXPECT_EQ(autostart.entry, services.executable);
    EXPECT_EQ(autostart.disableCalls, 0);
    EXPECT_EQ(calls, (Names{"readProp", "readEvents"}));
}

// The values are one change of the store: a failed value leaves none written.
TEST(SaveFailure, StopsTheSaveWithNoneOfItsValuesWrittenOrAllOfThemBeforeTheAutostart)
{
    struct Case {
        const char* what;
        std::function<void(Harness&)> arrange;
        std::string message;
        Names written;
    };
    const Case cases[] = {
        {"application key", [](Harness& h) { h.store.failCreateKey(AppKey); }, "Failed to create key Quillon", {}},
        {"one value", [](Harness& h) { h.store.failSetValue("FontSize"); }, "Failed to set data for 'FontSize'", {}},
        {"autostart folder",
         [](Harness& h) {
             h.controls.autoRunBox = true;
             h.autostart.failPrepare = true;
         },
         "Failed to create key Run", AllValueNames},
        {"autostart entry",
         [](Harness& h) {
             h.controls.autoRunBox = true;
             h.autostart.failEnable = true;
         },
         "Failed to set data for 'Quill'", AllValueNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.controls.daysText = "abc";
        c.arrange(h);

        EXPECT_EQ(h.saveError(), c.message);
        EXPECT_EQ(h.store.valueNames(AppKey), c.written);
        // The spin field shows the 0 it stood for only when days is written.
        EXPECT_EQ(h.controls.daysText, c.written.size() == AllValueNames.size() ? "0" : "abc");
        EXPECT_FALSE(h.autostart.entry.has_value());
        EXPECT_EQ(h.autostart.disableCalls, 0);
        EXPECT_TRUE(h.calls.empty()); // neither readProp nor the re-read
    }
}

TEST_F(LoadSave, ChangingNoImenEmptiesTheBirthPaneInTheSavesLoadBeforeItsReRead)
{
    load();
    calls.clear();
    window.onReadProp = [this] { load(); };
    controls.noImenBox = true;

    save();

    EXPECT_TRUE(settings.NoImen);
    EXPECT_EQ(calls, (Names{"readProp", "setNoClose 1", "setNoImen 1", "setDays 20", "setAutoRun 0",
                            "presetFont MS Sans Serif 8", "presetColor clBtnHighlight", "clearBirthPane",
                            "setTrayNoClose 1", "readEvents"}));
}

TEST(RoundTrip, SavedSettingsLoadBackTheSame)
{
    struct Case {
        std::int32_t background;
        const char* colorText;
    };
    const Case cases[] = {
        {clWhite, "clWhite"},
        {0x00FF8040, "$00FF8040"},
        {static_cast<std::int32_t>(0x80000019u), "$80000019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorText);
        Harness saved;
        saved.settings.Color = c.background;
        saved.settings.font = WorkingFont{"Шрифт", 14, 0x00FF8040, true, false};
        saved.controls.noCloseBox = false;
        saved.controls.noImenBox = true;
        saved.controls.daysText = "-3";
        saved.controls.autoRunBox = true;
        saved.save();
        EXPECT_EQ(readTextValue(saved.store, AppKey, "Color"), c.colorText);

        AppSettings loaded;
        CallLog calls;
        RecordingControls controls(calls);
        RecordingMain window(calls);
        loadSettings(loaded, controls, window, saved.services);

        EXPECT_EQ(loaded.Color, c.background);
        EXPECT_EQ(loaded.font, saved.settings.font);
        EXPECT_FALSE(loaded.NoClose);
        EXPECT_TRUE(loaded.NoImen);
        EXPECT_EQ(loaded.days, -3);
        EXPECT_TRUE(loaded.AutoRun);
        EXPECT_EQ(controls.daysText, "-3");
    }
}

TEST(FontName, IsCutToThirtyOneCharactersNotBytes)
{
    const std::string cyr30 = "Шрифт для заметок и праздников"; // 30 characters
    ASSERT_EQ(limitFontName(cyr30), cyr30);
    const std::string cyr40 = cyr30 + "ЖЖЖЖЖЖЖЖЖЖ";
    EXPECT_EQ(limitFontName(cyr40), cyr30 + "Ж");

    const std::string ascii31(31, 'a');
    EXPECT_EQ(limitFontName(ascii31), ascii31);
    EXPECT_EQ(limitFontName(ascii31 + "bc"), ascii31);
    EXPECT_EQ(limitFontName(std::string(30, 'a') + "ЯЮ"), std::string(30, 'a') + "Я");
    EXPECT_EQ(limitFontName(""), "");
}

} // namespace
} // namespace zor::settings
