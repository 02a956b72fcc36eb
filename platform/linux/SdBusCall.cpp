#include "platform/linux/SdBusCall.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace zor::sdbus {

using std::chrono::steady_clock;

std::string sessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string("unix:path=") + runtime + "/bus";
    return {};
}

std::string unixEntries(std::string_view address)
{
    std::string kept;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        const std::string_view entry = address.substr(0, semicolon);
        address = semicolon == std::string_view::npos ? std::string_view{} : address.substr(semicolon + 1);
        if (!entry.starts_with("unix:"))
            continue;
        if (!kept.empty())
            kept += ';';
        kept += entry;
    }
    return kept;
}

std::uint64_t usecLeft(Deadline deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - steady_clock::now());
    return left.count() > 0 ? static_cast<std::uint64_t>(left.count()) : 0;
}

BusPtr open(const std::string& address, Deadline deadline)
{
    const std::string entries = unixEntries(address);
    const std::uint64_t left = usecLeft(deadline);
    if (entries.empty() || left == 0)
        return nullptr;
    sd_bus* raw = nullptr;
    if (sd_bus_new(&raw) < 0)
        return nullptr;
    BusPtr bus(raw);
    if (sd_bus_set_address(bus.get(), entries.c_str()) < 0 || sd_bus_set_bus_client(bus.get(), 1) < 0
        || sd_bus_set_method_call_timeout(bus.get(), left) < 0 || sd_bus_start(bus.get()) < 0)
        return nullptr;
    // sd_bus_start only connects. The authentication and the Hello are left
    // to the first call, which waits for them on sd-bus's own timeout of
    // many seconds whatever its own timeout says, so they are driven here.
    for (;;) {
        const int ready = sd_bus_is_ready(bus.get());
        if (ready > 0)
            return bus;
        if (ready < 0)
            return nullptr;
        const int processed = sd_bus_process(bus.get(), nullptr);
        if (processed < 0)
            return nullptr;
        if (processed > 0)
            continue;
        const std::uint64_t wait = usecLeft(deadline);
        if (wait == 0 || sd_bus_wait(bus.get(), wait) < 0)
            return nullptr;
    }
}

MessagePtr send(sd_bus* bus, sd_bus_message* call, Deadline deadline)
{
    const std::uint64_t left = usecLeft(deadline);
    if (left == 0)
        return nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call(bus, call, left, &error, &reply);
    sd_bus_error_free(&error);
    if (r < 0)
        return nullptr;
    return MessagePtr(reply);
}

MessagePtr newCall(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, destination, path, interface, member) < 0)
        return nullptr;
    return MessagePtr(call);
}

bool startQuietThread(std::function<void()> work)
{
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

} // namespace zor::sdbus
