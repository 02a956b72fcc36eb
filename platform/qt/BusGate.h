#pragma once
// Keeps Qt off a desktop message bus that does not answer. Qt connects to the
// session's bus by itself (the accessibility bridge, the tray icon, the menu
// bar) and waits for that connection without a timeout; where a system has
// such a bus (platform/linux), the gate asks it first, by a deadline.

#include <memory>

namespace zor {

class BusGate {
public:
    virtual ~BusGate() = default;
    // Whether the bus was found silent: the program then leaves it alone.
    virtual bool silent() const = 0;
    // Once the QApplication exists, before any window or icon is made.
    virtual void settle() = 0;
};

// Made before the QApplication exists, so that it asks the bus before Qt does.
std::unique_ptr<BusGate> makeBusGate();

} // namespace zor
