#pragma once
// The alarms' sound player on Windows: QtSoundPlayer over PlaySoundW, which
// plays a WAV file by itself without the program waiting, and MessageBeep as
// the beep. A file the system cannot play stays silent rather than becoming
// the system's default sound (SND_NODEFAULT): QtSoundPlayer beeps for what it
// finds no WAV in, as on Linux. The calls go through a table that tests
// replace, so that no test plays a sound.

#include "platform/qt/QtSoundPlayer.h"

#include <memory>

#include <windows.h>

#include <mmsystem.h>

namespace zor {

struct WaveCalls {
    BOOL(WINAPI* playSound)(LPCWSTR sound, HMODULE module, DWORD flags);
    BOOL(WINAPI* messageBeep)(UINT type);

    static const WaveCalls System;
    // The flags of every file played.
    static constexpr DWORD FileFlags = SND_ASYNC | SND_FILENAME | SND_NODEFAULT;
};

// displayBell rings when the system's beep fails too.
std::unique_ptr<QtSoundPlayer> makeWaveSoundPlayer(const WaveCalls& calls = WaveCalls::System,
                                                   QtSoundPlayer::Beep displayBell = &QtSoundPlayer::displayBell);

} // namespace zor
