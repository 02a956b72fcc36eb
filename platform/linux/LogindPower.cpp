#include "platform/linux/LogindPower.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <systemd/sd-bus.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace zor {

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using Deadline = steady_clock::time_point;

// Plain constants: a step's thread may outlive the program's static objects.
constexpr const char* Login1 = "org.freedesktop.login1";
constexpr const char* Login1Path = "/org/freedesktop/login1";
constexpr const char* Manager = "org.freedesktop.login1.Manager";

constexpr const char* Bus = "org.freedesktop.DBus";
constexpr const char* BusPath = "/org/freedesktop/DBus";

// How often the waiting loop looks whether the step's thread is done.
constexpr int PollMs = 5;
// The thread keeps to the deadline itself; this is for it to be scheduled.
constexpr milliseconds Grace = 500ms;

// The system bus's address: DBUS_SYSTEM_BUS_ADDRESS, or the standard socket.
// Reads the environment: called on the calling thread, never on a step's.
std::string systemBusAddress()
{
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address && *address ? address : "unix:path=/run/dbus/system_bus_socket";
}

// The address's unix: entries in their order. The other transports go over
// the network or start a program to talk to, neither of which a shutdown
// should do; sd-bus tries the entries one after the other.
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

// What is left of the deadline in microseconds, the unit of sd-bus's
// timeouts; 0 once it has passed (to sd-bus 0 would mean its own default).
std::uint64_t usecLeft(Deadline deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - steady_clock::now());
    return left.count() > 0 ? static_cast<std::uint64_t>(left.count()) : 0;
}

struct BusClose {
    // Closed without flushing: flushing waits without a timeout.
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusClose>;

struct MessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;

// Connects to the first unix: entry of the address that takes the
// connection, authenticates and says Hello, all by the deadline.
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

// Sends the call and waits for its answer by the deadline; nothing when the
// answer is an error, the connection fails or the deadline passes.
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

MessagePtr newCall(sd_bus* bus, const char* destination, const char* path, const char* interface,
                   const char* member)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, destination, path, interface, member) < 0)
        return nullptr;
    return MessagePtr(call);
}

// NameHasOwner(login1) answers true.
bool login1HasOwner(sd_bus* bus, Deadline deadline)
{
    const MessagePtr call = newCall(bus, Bus, BusPath, Bus, "NameHasOwner");
    if (!call || sd_bus_message_append(call.get(), "s", Login1) < 0)
        return false;
    const MessagePtr reply = send(bus, call.get(), deadline);
    int owned = 0;
    return reply && sd_bus_message_read(reply.get(), "b", &owned) > 0 && owned;
}

// ListActivatableNames names login1.
bool login1Activatable(sd_bus* bus, Deadline deadline)
{
    const MessagePtr call = newCall(bus, Bus, BusPath, Bus, "ListActivatableNames");
    const MessagePtr reply = call ? send(bus, call.get(), deadline) : nullptr;
    char** names = nullptr;
    if (!reply || sd_bus_message_read_strv(reply.get(), &names) < 0 || !names)
        return false;
    bool found = false;
    for (char** name = names; *name; ++name) {
        found = found || std::string_view(*name) == Login1;
        std::free(*name);
    }
    std::free(names);
    return found;
}

// The steps run on their own threads: they use only what they are given.
bool reachLogind(const std::string& address, Deadline deadline)
{
    const BusPtr bus = open(address, deadline);
    // Not running yet counts too when the bus would start it on the first call.
    return bus && (login1HasOwner(bus.get(), deadline) || login1Activatable(bus.get(), deadline));
}

bool askCanPowerOff(const std::string& address, Deadline deadline)
{
    const BusPtr bus = open(address, deadline);
    const MessagePtr call = bus ? newCall(bus.get(), Login1, Login1Path, Manager, "CanPowerOff") : nullptr;
    const MessagePtr reply = call ? send(bus.get(), call.get(), deadline) : nullptr;
    const char* answer = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "s", &answer) <= 0 || !answer)
        return false;
    const std::string_view a(answer);
    return a == "yes" || a == "challenge";
}

bool callPowerOff(const std::string& address, Deadline deadline)
{
    const BusPtr bus = open(address, deadline);
    const MessagePtr call = bus ? newCall(bus.get(), Login1, Login1Path, Manager, "PowerOff") : nullptr;
    // Not interactive: never wait for a password prompt.
    if (!call || sd_bus_message_append(call.get(), "b", 0) < 0)
        return false;
    return send(bus.get(), call.get(), deadline) != nullptr;
}

} // namespace

LogindPower::LogindPower(QString busAddress, int deadlineMs)
    : address_(std::move(busAddress)), deadline_(std::max(deadlineMs, 0))
{
}

bool LogindPower::beginShutdown()
{
    if (waiting_)
        return false;
    left_.push_back(deadline_);
    return true;
}

void LogindPower::endShutdown()
{
    if (!left_.empty())
        left_.pop_back();
}

bool LogindPower::connect()
{
    return run(reachLogind);
}

bool LogindPower::mayPowerOff()
{
    return run(askCanPowerOff);
}

bool LogindPower::powerOff()
{
    return run(callPowerOff);
}

bool LogindPower::run(const Step& step)
{
    // Steps are not started from inside a waiting step: the shutdown that
    // asked for one here would be left without its answer for that long.
    if (waiting_)
        return false;
    const std::size_t shutdown = left_.size();
    const milliseconds budget = shutdown == 0 ? deadline_ : left_.back();
    if (budget <= 0ms)
        return false;

    const steady_clock::time_point start = steady_clock::now();
    const Deadline deadline = start + budget;
    const std::string address = address_ == SystemBus ? systemBusAddress() : address_.toStdString();

    struct Job {
        std::atomic<bool> done{false};
        bool result = false;
    };
    const auto job = std::make_shared<Job>();
    // The thread starts with every signal blocked, so the program's signal
    // handlers run on the other threads and never cut its waits on the bus short.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try {
        // Never joined: the thread ends by the deadline by itself, and the
        // job it writes to lives as long as either side needs it.
        std::thread([job, step, address, deadline] {
            job->result = step(address, deadline);
            job->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started)
        return false;

    waiting_ = true;
    auto over = [&] { return job->done.load(std::memory_order_acquire) || steady_clock::now() >= deadline + Grace; };
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(PollMs);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (over())
                loop.quit();
        });
        poll.start();
        if (!over())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        while (!over())
            std::this_thread::sleep_for(milliseconds(PollMs));
    }
    waiting_ = false;

    if (shutdown > 0 && left_.size() == shutdown) {
        const auto spent = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
        left_.back() = std::max(0ms, left_.back() - spent);
    }
    return job->done.load(std::memory_order_acquire) && job->result;
}

} // namespace zor
