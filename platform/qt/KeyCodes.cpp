#include "platform/qt/KeyCodes.h"

namespace zor {

namespace {

// The Qt key of a virtual-key code; 0 when there is none here.
int qtKey(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt::Key_0.. and Qt::Key_A.. share the codes
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    default: return 0;
    }
}

} // namespace

QKeySequence keySequenceFromCode(int keyCode)
{
    const int key = qtKey(keyCode & 0xFF);
    if (key == 0)
        return {};
    int modifiers = 0;
    if (keyCode & KeyCtrl)
        modifiers |= Qt::CTRL;
    if (keyCode & KeyAlt)
        modifiers |= Qt::ALT;
    if (keyCode & KeyShift)
        modifiers |= Qt::SHIFT;
    return QKeySequence(key | modifiers);
}

} // namespace zor
