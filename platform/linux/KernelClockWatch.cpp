#include "platform/linux/KernelClockWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

#include <sys/inotify.h>
#include <sys/timerfd.h>

namespace zor {

std::unique_ptr<ClockWatch> makeClockWatch()
{
    return std::make_unique<KernelClockWatch>();
}

KernelClockWatch::KernelClockWatch(const std::filesystem::path& zoneFolder, std::string zoneName)
    : clock_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)),
      zone_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), zoneName_(std::move(zoneName))
{
    if (clock_.ok() && armClock()) {
        clockNotifier_ = new QSocketNotifier(clock_.get(), QSocketNotifier::Read, this);
        connect(clockNotifier_, &QSocketNotifier::activated, this, &KernelClockWatch::clockFired);
    } else {
        clock_.close();
    }
    constexpr std::uint32_t replaced = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE;
    if (zone_.ok() && ::inotify_add_watch(zone_.get(), zoneFolder.c_str(), replaced | IN_ONLYDIR) >= 0) {
        zoneNotifier_ = new QSocketNotifier(zone_.get(), QSocketNotifier::Read, this);
        connect(zoneNotifier_, &QSocketNotifier::activated, this, &KernelClockWatch::zoneEvents);
    } else {
        zone_.close();
    }
}

KernelClockWatch::~KernelClockWatch()
{
    // The notifiers go before their descriptors close.
    delete clockNotifier_;
    delete zoneNotifier_;
}

bool KernelClockWatch::armClock()
{
    // A hundred years ahead: it never expires but by a clock set that far.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec far{};
    far.it_value.tv_sec = now.tv_sec + time_t{100} * 365 * 24 * 3600;
    return ::timerfd_settime(clock_.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

void KernelClockWatch::clockFired()
{
    // Cancelled (ECANCELED) or expired: either way the clock jumped; the
    // read clears it, the timer is armed anew.
    std::uint64_t expirations = 0;
    if (retryingEintr([&] { return static_cast<int>(::read(clock_.get(), &expirations, sizeof expirations)); }) < 0
        && errno == EAGAIN)
        return;
    armClock();
    Q_EMIT changed();
}

void KernelClockWatch::zoneEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool zone = false;
    for (;;) {
        const ssize_t n = ::read(zone_.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            if (event.len > 0 && zoneName_ == name)
                zone = true;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (zone)
        Q_EMIT changed();
}

} // namespace zor
