#pragma once
// The clock watch over the kernel. A timer on the wall clock, armed for a
// time far ahead with cancel-on-set, is cancelled by the kernel whenever the
// wall clock is set, and on every resume from sleep, which the kernel counts
// as the clock set: one descriptor notices both, and a timer on the
// monotonic clock, which stands still in sleep, is woken by it. The zone is
// the file /etc/localtime: its folder is watched for that name created,
// moved in, written or removed (tools replace it by a rename or a new link),
// so a change of zone wakes at once rather than at the next planned tick,
// which may be an hour away.

#include "platform/linux/Descriptor.h"
#include "platform/qt/ClockWatch.h"

#include <filesystem>
#include <string>

class QSocketNotifier;

namespace zor {

class KernelClockWatch final : public ClockWatch {
    Q_OBJECT
public:
    // The zone file by its folder and name; tests give their own.
    explicit KernelClockWatch(const std::filesystem::path& zoneFolder = "/etc", std::string zoneName = "localtime");
    ~KernelClockWatch() override;

    // Whether each watch could be set up; without one its changes are seen
    // at the next tick only.
    bool watchesClock() const { return clock_.ok(); }
    bool watchesZone() const { return zone_.ok(); }

private:
    bool armClock();
    void clockFired();
    void zoneEvents();

    Fd clock_;
    Fd zone_;
    std::string zoneName_;
    QSocketNotifier* clockNotifier_ = nullptr;
    QSocketNotifier* zoneNotifier_ = nullptr;
};

} // namespace zor
