#include "platform/qt/SingleInstance.h"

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

} // namespace zor
