#include "platform/qt/LogindPower.h"

#include "platform/qt/BusWire.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace zor {

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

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

std::optional<buswire::Reply> callOnce(const std::string& address, const buswire::MethodCall& call,
                                       buswire::Deadline deadline)
{
    const std::unique_ptr<buswire::Connection> connection =
        buswire::Connection::open(buswire::parseAddress(address), deadline);
    if (!connection)
        return std::nullopt;
    return connection->call(call, deadline);
}

// The steps run on their own threads: they use only what they are given.
bool reachLogind(const std::string& address, buswire::Deadline deadline)
{
    const std::unique_ptr<buswire::Connection> connection =
        buswire::Connection::open(buswire::parseAddress(address), deadline);
    if (!connection)
        return false;
    const std::optional<buswire::Reply> owned =
        connection->call({Bus, BusPath, Bus, "NameHasOwner", {std::string(Login1)}}, deadline);
    if (owned && owned->firstBool().value_or(false))
        return true;
    // Not running yet, but the bus would start it on the first call.
    const std::optional<buswire::Reply> activatable =
        connection->call({Bus, BusPath, Bus, "ListActivatableNames", {}}, deadline);
    const std::optional<std::vector<std::string>> names = activatable ? activatable->firstStrings() : std::nullopt;
    return names && std::find(names->begin(), names->end(), Login1) != names->end();
}

bool askCanPowerOff(const std::string& address, buswire::Deadline deadline)
{
    const std::optional<buswire::Reply> reply =
        callOnce(address, {Login1, Login1Path, Manager, "CanPowerOff", {}}, deadline);
    const std::optional<std::string> answer = reply ? reply->firstString() : std::nullopt;
    return answer == "yes" || answer == "challenge";
}

bool callPowerOff(const std::string& address, buswire::Deadline deadline)
{
    // Not interactive: never wait for a password prompt.
    const std::optional<buswire::Reply> reply =
        callOnce(address, {Login1, Login1Path, Manager, "PowerOff", {false}}, deadline);
    return reply && !reply->error;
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
    const buswire::Deadline deadline = start + budget;
    const std::string address = address_ == SystemBus ? buswire::systemBusAddress() : address_.toStdString();

    struct Job {
        std::atomic<bool> done{false};
        bool result = false;
    };
    const auto job = std::make_shared<Job>();
    try {
        // Never joined: the thread ends by the deadline by itself, and the
        // job it writes to lives as long as either side needs it.
        std::thread([job, step, address, deadline] {
            job->result = step(address, deadline);
            job->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }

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
