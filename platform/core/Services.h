#pragma once
// The platform services that windows and cores are handed at start-up, each
// one always there: the program passes the real ones, tests pass fakes.

#include "platform/core/Autostart.h"
#include "platform/core/Opener.h"
#include "platform/core/Power.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Sound.h"

#include <filesystem>

namespace zor {

// What a firing alarm plays, opens and powers off with.
struct AlarmServices {
    SoundPlayer& sound;
    Opener& opener;
    PowerControl& power;
};

struct Services {
    SettingsStore& store;
    Autostart& autostart;
    AlarmServices alarms;
    std::filesystem::path executable;  // full path of the running executable
    std::filesystem::path dataDir;     // the user's data folder (platform/core/UserData.h): Bud.dat, Zam, Birthdays.txt
    std::filesystem::path collections; // the folder of the text collections: the executable's
};

} // namespace zor
