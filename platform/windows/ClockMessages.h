#pragma once
// The clock watch on Windows: WM_TIMECHANGE (the clock was set, or the time
// zone changed) and the wake from sleep (WM_POWERBROADCAST with
// PBT_APMRESUMEAUTOMATIC), seen by the hidden top-level window.

#include "platform/qt/ClockWatch.h"
#include "platform/windows/TopLevelMessages.h"

namespace zor {

class ClockMessages final : public ClockWatch {
    Q_OBJECT
public:
    ClockMessages();

    HWND window() const { return messages_.window(); }

private:
    void onMessage(const MSG& message);

    TopLevelMessages messages_;
};

} // namespace zor
