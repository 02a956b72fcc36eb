#pragma once
// The bus gate of Linux (platform/qt/BusGate.h), over the session bus. The
// gate asks the bus first, by a deadline; when it is silent, Qt's connection is made
// against no bus at all while the application starts, and Qt keeps that
// failed connection for the run. The user's own address then goes back into
// the environment, for the programs and documents the program opens.

#include "platform/qt/BusGate.h"

#include <chrono>
#include <optional>
#include <string>

namespace zor {

class SessionBusGate final : public BusGate {
public:
    // Before the QApplication exists. address: as probeSessionBus takes it.
    explicit SessionBusGate(std::chrono::milliseconds within = std::chrono::milliseconds(1500),
                            const std::string& address = {});
    SessionBusGate(const SessionBusGate&) = delete;
    SessionBusGate& operator=(const SessionBusGate&) = delete;

    bool silent() const override { return silent_; }
    // Once the QApplication exists, before any window or icon is made.
    void settle() override;

private:
    bool silent_ = false;
    bool settled_ = false;
    std::optional<std::string> userAddress_; // nothing: the variable was not set
};

// Whether a gate found the session bus silent in this run: the program's own
// bus users then leave it alone.
bool sessionBusSilent();

} // namespace zor
