#include "platform/linux/SessionBusProbe.h"

#include "platform/linux/SdBusCall.h"

namespace zor {

SessionBusState probeSessionBus(std::chrono::milliseconds within, const std::string& address)
{
    using std::chrono::steady_clock;
    const sdbus::Deadline deadline = steady_clock::now() + within;
    const std::string busAddress = address.empty() ? sdbus::sessionBusAddress() : address;
    if (sdbus::unixEntries(busAddress).empty())
        return SessionBusState::Missing;
    if (const sdbus::BusPtr bus = sdbus::open(busAddress, deadline)) {
        const sdbus::MessagePtr call = sdbus::newCall(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetId");
        if (call && sdbus::send(bus.get(), call.get(), deadline))
            return SessionBusState::Answers;
    }
    // A failure with time to spare was a refusal; one at the deadline is silence.
    return steady_clock::now() >= deadline ? SessionBusState::Silent : SessionBusState::Missing;
}

} // namespace zor
