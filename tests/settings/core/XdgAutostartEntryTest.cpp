// The settings' autostart box over the Linux desktop's start-up entry.

#include "Recorders.h"

#include "platform/linux/XdgAutostart.h"
#include "settings/core/AppSettings.h"
#include "settings/core/SettingsOps.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zor::settings {
namespace {

using recorders::CallLog;
using recorders::RecordingControls;
using recorders::RecordingMain;

// The desktop's start-up settings switched the entry off: the box comes up
// clear, and ticking it and saving writes an entry the desktop starts.
TEST(AutostartEntry, SwitchedOffByTheDesktopLoadsClearAndATickedSaveMendsIt)
{
    const test::TempDir temp("zor-settings");
    const std::filesystem::path& dir = temp.path();
    const auto file = dir / "autostart" / "zoryanka.desktop";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out << XdgAutostart::entryText("/opt/zoryanka/bin/zoryanka") << "X-GNOME-Autostart-enabled=false\n";
    }

    fakes::MemoryStore store;
    XdgAutostart autostart(file);
    fakes::FakeAlarmServices alarmServices;
    const Services services{
        store, autostart, alarmServices, "/opt/zoryanka/bin/zoryanka", "/opt/zoryanka/bin", "/opt/zoryanka/bin"};
    CallLog calls;
    RecordingControls controls(calls);
    RecordingMain window(calls);
    AppSettings settings;
    loadSettings(settings, controls, window, services);
    EXPECT_FALSE(settings.AutoRun);
    EXPECT_FALSE(controls.autoRunBox);

    controls.autoRunBox = true;
    saveSettings(settings, controls, window, services);
    std::ifstream in(file, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, XdgAutostart::entryText(services.executable));

    controls.autoRunBox = false;
    loadSettings(settings, controls, window, services);
    EXPECT_TRUE(settings.AutoRun);
    EXPECT_TRUE(controls.autoRunBox);
}

} // namespace
} // namespace zor::settings
