#include "platform/linux/LogindPower.h"

#include "platform/linux/SdBusCall.h"
#include "platform/qt/SystemServices.h"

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
#include <thread>

namespace zor {

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using sdbus::BusPtr;
using sdbus::Deadline;
using sdbus::MessagePtr;
using sdbus::newCall;
using sdbus::open;
using sdbus::send;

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
    // Never joined: the thread ends by the deadline by itself, and the job it
    // writes to lives as long as either side needs it.
    if (!sdbus::startQuietThread([job, step, address, deadline] {
            job->result = step(address, deadline);
            job->done.store(true, std::memory_order_release);
        }))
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

std::unique_ptr<PowerControl> makePower()
{
    return std::make_unique<LogindPower>();
}

} // namespace zor
