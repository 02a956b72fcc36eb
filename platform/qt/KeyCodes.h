#pragma once
// Shortcuts are kept as key codes: the virtual-key code plus 16384 for Ctrl,
// 32768 for Alt and 8192 for Shift (16466 is Ctrl+R, 112 is F1).

#include <QKeySequence>

namespace zor {

inline constexpr int KeyShift = 8192;
inline constexpr int KeyCtrl = 16384;
inline constexpr int KeyAlt = 32768;

// The Qt key sequence of a key code; an empty one for 0 or a key it does not know.
QKeySequence keySequenceFromCode(int keyCode);

} // namespace zor
