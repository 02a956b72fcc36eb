// The alarms' opener on Linux: the desktop's handlers, through Qt.
#include "platform/qt/DesktopOpener.h"
#include "platform/qt/SystemServices.h"

namespace zor {

std::unique_ptr<Opener> makeOpener()
{
    return std::make_unique<DesktopOpener>();
}

} // namespace zor
