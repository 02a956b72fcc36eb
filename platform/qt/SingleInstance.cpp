#include "platform/qt/SingleInstance.h"

#include <QtGlobal>

namespace zor {

bool SingleInstance::isActivationToken(QByteArrayView token)
{
    if (token.isEmpty() || token.size() > MaxActivationToken)
        return false;
    for (const char c : token)
        if (c < '!' || c > '~')
            return false;
    return true;
}

QByteArray SingleInstance::activationTokenOfEnvironment()
{
    // The Wayland token first; a launcher that knows only X startup
    // notification gives the same token as the startup id.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (!token.isEmpty())
            return isActivationToken(token) ? token : QByteArray();
    }
    return {};
}

} // namespace zor
