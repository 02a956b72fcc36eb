#pragma once
// Whether the session bus answers, asked by a deadline over the bus socket
// itself: the connection, its authentication, the Hello and one call to the
// bus. Qt's own connection to the session bus waits without a timeout, so a
// bus that takes the connection and then says nothing would hold the program
// up for good; this is asked first. It is asked at every start, so it speaks
// the few lines of the protocol it needs itself rather than bring in a bus
// library the program otherwise loads only for a notice or the power-off.

#include <chrono>
#include <string>

namespace zor {

enum class SessionBusState {
    Answers, // the call came back
    Missing, // nothing to wait on: no address, no socket, a refusal or an error answer
    Silent,  // the deadline passed with the bus still saying nothing
};

// address: a D-Bus address of which the unix: entries (path= or abstract=)
// are tried in their order; empty for the session bus of the environment.
SessionBusState probeSessionBus(std::chrono::milliseconds within, const std::string& address = {});

} // namespace zor
