#include "platform/windows/Foreground.h"

#include <windows.h>

namespace zor {

bool allowAnotherProcessForward()
{
    return ::AllowSetForegroundWindow(ASFW_ANY) != 0;
}

} // namespace zor
