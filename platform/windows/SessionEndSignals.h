#pragma once
// The end of the Windows session (log-off, restart, shutdown) as
// EndSignals::endRequested: the first WM_QUERYENDSESSION, or a
// WM_ENDSESSION that says the session ends, ends the program as «Выход»
// does, while the system still waits for the answer, so that what the user
// typed is written before the process may be stopped.

#include "platform/qt/EndSignals.h"
#include "platform/windows/TopLevelMessages.h"

namespace zor {

class SessionEndSignals final : public EndSignals {
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject* parent = nullptr);

    // The hidden window that the system asks.
    HWND window() const { return messages_.window(); }

private:
    void onMessage(const MSG& message);

    bool ended_ = false;
    TopLevelMessages messages_;
};

} // namespace zor
