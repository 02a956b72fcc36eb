#pragma once
// The requests to end the program that come as Unix signals: SIGTERM (a
// shutdown without a session manager, kill), SIGHUP (the terminal it was
// started from goes away) and SIGINT (Ctrl+C there). Each is handed to the
// event loop's thread as endRequested, so that the program ends as «Выход»
// ends it and what the user typed is written, instead of dying at once.
// A signal that was ignored when the object was made (SIGHUP under nohup)
// stays ignored. One object at a time; it puts back the signals' previous
// handling when it goes.

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace zor {

class EndSignals final : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    static constexpr std::array<int, 3> Handled{SIGTERM, SIGHUP, SIGINT};

Q_SIGNALS:
    void endRequested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, Handled.size()> previous_{};
};

} // namespace zor
