#include "platform/linux/SessionBusNotifier.h"

#include "platform/linux/SdBusCall.h"
#include "platform/linux/SessionBusGate.h"

#include <vector>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace zor {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Plain constants: a notice's thread may outlive the program's static objects.
constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* ServicePath = "/org/freedesktop/Notifications";
constexpr const char* DefaultKey = "default";
// How long the listening thread waits at a time before it looks whether it is still wanted.
constexpr std::uint64_t ListenSliceUsec = 200'000;

enum State : int { Pending, Shown, Failed };

// The notice as the thread needs it, in UTF-8.
struct Request {
    std::string appName, iconName, summary, body, defaultAction;
    std::uint32_t replaces = 0;
    // The image as the notification service takes it: RGBA, 8 bits a channel.
    int width = 0, height = 0, rowBytes = 0;
    std::vector<std::uint8_t> pixels;
};

Request requestOf(const DesktopNotice& n, std::uint32_t replaces)
{
    Request r;
    r.appName = n.appName.toStdString();
    r.iconName = n.iconName.toStdString();
    r.summary = n.summary.toStdString();
    r.body = n.body.toStdString();
    r.defaultAction = n.defaultAction.toStdString();
    r.replaces = replaces;
    if (!n.image.isNull()) {
        const QImage rgba = n.image.convertToFormat(QImage::Format_RGBA8888);
        r.width = rgba.width();
        r.height = rgba.height();
        r.rowBytes = static_cast<int>(rgba.bytesPerLine());
        r.pixels.assign(rgba.constBits(), rgba.constBits() + rgba.sizeInBytes());
    }
    return r;
}

// Notify's arguments: the texts, the click's action when there is one, and
// the image among the hints when there is one.
int appendNotify(sd_bus_message* m, const Request& r, bool listen)
{
    int rc = sd_bus_message_append(m, "susss", r.appName.c_str(), r.replaces, r.iconName.c_str(), r.summary.c_str(),
                                   r.body.c_str());
    if (rc >= 0)
        rc = listen ? sd_bus_message_append(m, "as", 2, DefaultKey, r.defaultAction.c_str())
                    : sd_bus_message_append(m, "as", 0);
    if (rc >= 0)
        rc = sd_bus_message_open_container(m, 'a', "{sv}");
    if (rc >= 0 && !r.pixels.empty()) {
        rc = sd_bus_message_open_container(m, 'e', "sv");
        if (rc >= 0)
            rc = sd_bus_message_append(m, "s", "image-data");
        if (rc >= 0)
            rc = sd_bus_message_open_container(m, 'v', "(iiibiiay)");
        if (rc >= 0)
            rc = sd_bus_message_open_container(m, 'r', "iiibiiay");
        if (rc >= 0)
            rc = sd_bus_message_append(m, "iiibii", r.width, r.height, r.rowBytes, 1, 8, 4);
        if (rc >= 0)
            rc = sd_bus_message_append_array(m, 'y', r.pixels.data(), r.pixels.size());
        for (int i = 0; i < 3 && rc >= 0; ++i)
            rc = sd_bus_message_close_container(m);
    }
    if (rc >= 0)
        rc = sd_bus_message_close_container(m);
    if (rc >= 0)
        rc = sd_bus_message_append(m, "i", -1);
    return rc;
}

} // namespace

struct SessionBusNotifier::Job {
    Job() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Job()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Wakes the interface thread. A write that fails finds the counter full:
    // the interface thread is awake already.
    void wake() const
    {
        const std::uint64_t one = 1;
        if (::write(fd, &one, sizeof one) < 0)
            return;
    }
    void finish(State s)
    {
        state.store(s, std::memory_order_release);
        wake();
    }

    const int fd;
    std::atomic<int> state{Pending};
    std::atomic<std::uint32_t> id{0};
    std::atomic<unsigned> clicks{0};
    std::atomic<bool> stop{false};   // set by the interface thread: no longer wanted
    std::atomic<bool> closed{false}; // the desktop closed the notice
};

namespace {

using Job = SessionBusNotifier::Job;

int onActionInvoked(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto* job = static_cast<Job*>(userdata);
    std::uint32_t id = 0;
    const char* key = nullptr;
    if (sd_bus_message_read(m, "us", &id, &key) > 0 && key && id == job->id.load()
        && std::string_view(key) == DefaultKey) {
        job->clicks.fetch_add(1);
        job->wake();
    }
    return 0;
}

int onClosed(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto* job = static_cast<Job*>(userdata);
    std::uint32_t id = 0;
    if (sd_bus_message_read(m, "u", &id) > 0 && id == job->id.load())
        job->closed.store(true);
    return 0;
}

// The thread of one notice: only what it is given.
void deliver(const std::shared_ptr<Job>& job, const std::string& address, sdbus::Deadline deadline, const Request& r)
{
    const sdbus::BusPtr bus = sdbus::open(address, deadline);
    if (!bus)
        return job->finish(Failed);
    const bool listen = !r.defaultAction.empty();
    // Listening starts before the notice goes out, so no click is missed;
    // the slots live as long as the connection.
    if (listen
        && (sd_bus_match_signal(bus.get(), nullptr, nullptr, ServicePath, Service, "ActionInvoked", onActionInvoked,
                                job.get())
                < 0
            || sd_bus_match_signal(bus.get(), nullptr, nullptr, ServicePath, Service, "NotificationClosed", onClosed,
                                   job.get())
                   < 0))
        return job->finish(Failed);

    const sdbus::MessagePtr call = sdbus::newCall(bus.get(), Service, ServicePath, Service, "Notify");
    const int appended = call ? appendNotify(call.get(), r, listen) : -1;
    if (appended < 0)
        return job->finish(Failed);
    const sdbus::MessagePtr reply = sdbus::send(bus.get(), call.get(), deadline);
    std::uint32_t id = 0;
    if (!reply || sd_bus_message_read(reply.get(), "u", &id) <= 0)
        return job->finish(Failed);
    job->id.store(id);
    job->finish(Shown);

    while (listen && !job->stop.load() && !job->closed.load()) {
        const int processed = sd_bus_process(bus.get(), nullptr);
        if (processed < 0)
            return;
        if (processed == 0 && sd_bus_wait(bus.get(), ListenSliceUsec) < 0)
            return;
    }
}

} // namespace

SessionBusNotifier::SessionBusNotifier(QObject* parent, QString busAddress, int deadlineMs)
    : DesktopNotifier(parent), address_(std::move(busAddress)), deadlineMs_(deadlineMs)
{
}

SessionBusNotifier::~SessionBusNotifier()
{
    leaveJob();
}

void SessionBusNotifier::leaveJob()
{
    wake_.reset();
    if (job_)
        job_->stop.store(true);
}

void SessionBusNotifier::notify(const DesktopNotice& notice)
{
    // The new notice takes the place of the one before it on the desktop too.
    const std::uint32_t replaces = job_ ? job_->id.load() : 0;
    leaveJob();
    job_ = std::make_shared<Job>();
    answered_ = false;
    clicksSeen_ = 0;
    const auto job = job_;
    if (job->fd < 0) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT answered(false); }, Qt::QueuedConnection);
        return;
    }
    wake_ = std::make_unique<QSocketNotifier>(job->fd, QSocketNotifier::Read);
    connect(wake_.get(), &QSocketNotifier::activated, this, &SessionBusNotifier::collect);

    // The environment is read here, never on the notice's thread.
    const std::string address = address_.isEmpty() ? sdbus::sessionBusAddress() : address_.toStdString();
    const sdbus::Deadline deadline = steady_clock::now() + milliseconds(std::max(deadlineMs_, 0));
    const Request request = requestOf(notice, replaces);
    // Never joined: the thread keeps to the deadline, then listens only while
    // it is wanted; the job lives as long as either side needs it.
    if (!sdbus::startQuietThread([job, address, deadline, request] { deliver(job, address, deadline, request); }))
        job->finish(Failed);
}

void SessionBusNotifier::collect()
{
    const std::shared_ptr<Job> job = job_;
    if (!job)
        return;
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(job->fd, &count, sizeof count);
    const int state = job->state.load(std::memory_order_acquire);
    if (!answered_ && state != Pending) {
        answered_ = true;
        Q_EMIT answered(state == Shown);
    }
    // A handler of answered() may have sent another notice already.
    if (job != job_)
        return;
    const unsigned clicks = job->clicks.load();
    if (clicks != clicksSeen_) {
        clicksSeen_ = clicks;
        Q_EMIT clicked();
    }
}

namespace {

class SessionBusNotifierFactory final : public DesktopNotifierFactory {
public:
    // A bus that was silent at start-up is not tried again: an address of no
    // unix: entry fails the notice at once, and the icon says it instead.
    DesktopNotifier* make(QObject* parent) override
    {
        return new SessionBusNotifier(parent, sessionBusSilent() ? QStringLiteral("disabled:") : QString());
    }
};

SessionBusNotifierFactory systemFactory;

} // namespace

template <>
Slot<DesktopNotifierFactory>& slotOf<DesktopNotifierFactory>()
{
    static constinit Slot<DesktopNotifierFactory> slot{systemFactory};
    return slot;
}

} // namespace zor
