#pragma once
// The services of platform/core whose implementations need Qt's event loop,
// each made as the system being built for provides it.

#include "platform/core/Opener.h"
#include "platform/core/Power.h"
#include "platform/core/Sound.h"

#include <memory>

namespace zor {

// Plays the alarms' sounds (platform/linux: the desktop's event sounds).
std::unique_ptr<SoundPlayer> makeSoundPlayer();

// Opens what an alarm names (platform/linux: the desktop's handlers, DesktopOpener).
std::unique_ptr<Opener> makeOpener();

// Powers the machine off for the alarms (platform/linux: logind on the system bus).
std::unique_ptr<PowerControl> makePower();

} // namespace zor
