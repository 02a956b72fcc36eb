#pragma once
// Window frames the program's windows share.

#include <QSize>

class QWidget;

namespace zor {

// A fixed-size dialog frame: a caption and a close box, no minimise or
// maximise button, and a client area of the given size that neither the
// user nor the window manager can change.
void setFixedDialogFrame(QWidget& window, QSize clientSize);

// Places the window in the middle of the desktop's free area.
void centreOnDesktop(QWidget& window);

} // namespace zor
