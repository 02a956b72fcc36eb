#include "platform/qt/Display.h"

namespace zor {

bool hasDisplay()
{
    // A Windows session always has its desktop to show the program on; a
    // service without one is no place the program is started from.
    return true;
}

} // namespace zor
