#include "platform/linux/SessionBusGate.h"

#include "platform/linux/SessionBusProbe.h"

#include <QDBusConnection>

#include <atomic>
#include <cstdlib>

namespace zor {

namespace {

constexpr const char* AddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport: the D-Bus library refuses it at once, and does
// not fall back to the socket in XDG_RUNTIME_DIR as it does when the variable
// is unset.
constexpr const char* NoBus = "disabled:";

std::atomic<bool> silentInThisRun{false};

} // namespace

SessionBusGate::SessionBusGate(std::chrono::milliseconds within, const std::string& address)
{
    if (probeSessionBus(within, address) != SessionBusState::Silent)
        return;
    silent_ = true;
    silentInThisRun.store(true);
    if (const char* user = std::getenv(AddressVariable))
        userAddress_ = user;
    ::setenv(AddressVariable, NoBus, 1);
}

void SessionBusGate::settle()
{
    if (!silent_ || settled_)
        return;
    settled_ = true;
    // Qt keeps its session connection, failed or not, for the whole run: made
    // now, it never reaches the silent bus later.
    [[maybe_unused]] const bool connected = QDBusConnection::sessionBus().isConnected();
    if (userAddress_)
        ::setenv(AddressVariable, userAddress_->c_str(), 1);
    else
        ::unsetenv(AddressVariable);
}

std::unique_ptr<BusGate> makeBusGate()
{
    return std::make_unique<SessionBusGate>();
}

bool sessionBusSilent()
{
    return silentInThisRun.load();
}

} // namespace zor
