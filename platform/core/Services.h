#pragma once
// The platform services that windows and cores are handed at start-up. The
// program passes the real ones; tests pass fakes.

#include "platform/core/Autostart.h"
#include "platform/core/Opener.h"
#include "platform/core/Power.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Sound.h"

#include <filesystem>

namespace zor {

struct Services {
    SettingsStore& store;
    Autostart& autostart;
    std::filesystem::path executable; // full path of the running executable
    std::filesystem::path appDir;     // its folder
    SoundPlayer* sound = nullptr;      // the alarms' services; the program
    Opener* opener = nullptr;          // always passes them, a test only
    PowerControl* power = nullptr;     // those it needs
};

} // namespace zor
