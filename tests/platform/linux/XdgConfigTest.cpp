#include "platform/linux/XdgConfig.h"

#include "platform/core/NoticingStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zor;
namespace fs = std::filesystem;

namespace {

TEST(XdgConfig, ConfigFolderAndSettingsFileFromTheEnvironment)
{
    test::EnvGuard xdg("XDG_CONFIG_HOME");
    test::EnvGuard home("HOME");
    home.set("/home/u");

    struct Case {
        std::optional<std::string> xdg;
        fs::path config;
    };
    const Case cases[] = {
        {"/cfg", "/cfg"},
        {std::nullopt, "/home/u/.config"},
        {"", "/home/u/.config"},
        {"relative/cfg", "/home/u/.config"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            xdg.set(*c.xdg);
        else
            xdg.unset();
        EXPECT_EQ(xdgConfigHome(), c.config);
        EXPECT_EQ(settingsFilePath(), c.config / "zoryanka" / "settings.reg");
    }
}

} // namespace
