#include "platform/windows/SessionEndSignals.h"

namespace zor {

std::unique_ptr<EndSignals> makeEndSignals()
{
    return std::make_unique<SessionEndSignals>();
}

SessionEndSignals::SessionEndSignals(QObject* parent)
    : EndSignals(parent), messages_([this](const MSG& message) { onMessage(message); })
{
}

void SessionEndSignals::onMessage(const MSG& message)
{
    const bool ending =
        message.message == WM_QUERYENDSESSION || (message.message == WM_ENDSESSION && message.wParam != FALSE);
    // The program ends once: the query and the end of one session, or
    // a second query after another program refused the first, ask for one
    // ending.
    if (!ending || ended_)
        return;
    ended_ = true;
    Q_EMIT endRequested();
}

} // namespace zor
