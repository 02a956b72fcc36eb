#pragma once
// The system's requests to end the program that come from outside it (on
// Linux the signals of a shutdown without a session manager, of a closed
// terminal, of Ctrl+C), handed to the event loop's thread as endRequested, so
// that the program ends as «Выход» ends it and what the user typed is
// written, instead of dying at once. One object at a time; it puts back the
// system's previous handling when it goes.

#include <QObject>

#include <memory>

namespace zor {

class EndSignals : public QObject {
    Q_OBJECT
public:
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

Q_SIGNALS:
    void endRequested();

protected:
    using QObject::QObject;
};

// Watches this system's requests to end from now until the object goes.
std::unique_ptr<EndSignals> makeEndSignals();

} // namespace zor
