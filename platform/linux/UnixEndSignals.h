#pragma once
// The requests to end the program that come as Unix signals: SIGTERM (a
// shutdown without a session manager, kill), SIGHUP (the terminal it was
// started from goes away) and SIGINT (Ctrl+C there), each handed to the event
// loop as EndSignals::endRequested. A signal that was ignored when the object
// was made (SIGHUP under nohup) stays ignored. One object at a time; it puts
// back the signals' previous handling when it goes.

#include "platform/qt/EndSignals.h"

#include <array>
#include <csignal>

class QSocketNotifier;

namespace zor {

class UnixEndSignals final : public EndSignals {
    Q_OBJECT
public:
    explicit UnixEndSignals(QObject* parent = nullptr);
    ~UnixEndSignals() override;

    static constexpr std::array<int, 3> Handled{SIGTERM, SIGHUP, SIGINT};

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, Handled.size()> previous_{};
};

} // namespace zor
