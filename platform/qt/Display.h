#pragma once
// Whether there is a screen to show the program on, asked before the
// QApplication exists: without one, Qt would end the program with a message
// of its own that names nothing the user can do.

namespace zor {

// True when the session names a display, or when Qt is told which platform
// to show on (QT_QPA_PLATFORM).
bool hasDisplay();

} // namespace zor
