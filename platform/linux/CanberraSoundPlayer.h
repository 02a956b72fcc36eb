#pragma once
// The alarms' sound player on Linux: QtSoundPlayer over the desktop's
// event-sound library, with the sound theme's bell as the beep.

#include "platform/qt/QtSoundPlayer.h"

#include <memory>

namespace zor {

// The player names the program to the sound server by the application's
// name; displayBell rings when no sound server answers.
std::unique_ptr<QtSoundPlayer> makeCanberraSoundPlayer(QtSoundPlayer::Beep displayBell = &QtSoundPlayer::displayBell);

} // namespace zor
