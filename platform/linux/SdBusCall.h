#pragma once
// Calls on a D-Bus bus with sd-bus that keep to a deadline, for the threads
// that talk to the system's services (logind, the desktop's notifications):
// the connection, its authentication and every answer are waited for only
// until then.

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zor::sdbus {

using Deadline = std::chrono::steady_clock::time_point;

struct BusClose {
    // Closed without flushing: flushing waits without a timeout.
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusClose>;

struct MessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;

// The session bus's address as the environment gives it:
// DBUS_SESSION_BUS_ADDRESS, else the bus socket in XDG_RUNTIME_DIR; empty
// without either.
std::string sessionBusAddress();

// The address's unix: entries in their order. The other transports go over
// the network or start a program to talk to, neither of which the program
// should do; sd-bus tries the entries one after the other.
std::string unixEntries(std::string_view address);

// What is left of the deadline in microseconds, the unit of sd-bus's
// timeouts; 0 once it has passed (to sd-bus 0 would mean its own default).
std::uint64_t usecLeft(Deadline deadline);

// Connects to the first unix: entry of the address that takes the
// connection, authenticates and says Hello, all by the deadline.
BusPtr open(const std::string& address, Deadline deadline);

// Sends the call and waits for its answer by the deadline; nothing when the
// answer is an error, the connection fails or the deadline passes.
MessagePtr send(sd_bus* bus, sd_bus_message* call, Deadline deadline);

MessagePtr newCall(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member);

// Starts a detached thread with every signal blocked, so the program's
// signal handlers run on the other threads and never cut its waits on the
// bus short. False when no thread could be started.
bool startQuietThread(std::function<void()> work);

} // namespace zor::sdbus
