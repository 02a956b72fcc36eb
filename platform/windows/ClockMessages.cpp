#include "platform/windows/ClockMessages.h"

#include <ctime>

namespace zor {

std::unique_ptr<ClockWatch> makeClockWatch()
{
    return std::make_unique<ClockMessages>();
}

ClockMessages::ClockMessages() : messages_([this](const MSG& message) { onMessage(message); }) {}

void ClockMessages::onMessage(const MSG& message)
{
    const bool moved = message.message == WM_TIMECHANGE
                       || (message.message == WM_POWERBROADCAST && message.wParam == PBT_APMRESUMEAUTOMATIC);
    if (!moved)
        return;
    // The C runtime keeps the zone it read first; a new zone is read now,
    // before anyone asks the local time.
    _tzset();
    Q_EMIT changed();
}

} // namespace zor
