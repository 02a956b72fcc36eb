// The Linux autostart entry behind the factory of platform/core.
#include "platform/linux/XdgAutostart.h"

namespace zor {

std::unique_ptr<Autostart> makeAutostart()
{
    return std::make_unique<XdgAutostart>();
}

} // namespace zor
