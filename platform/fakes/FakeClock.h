#pragma once

#include "platform/core/Clock.h"

namespace zor::fakes {

class FakeClock final : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(LocalTime t) : now_(t) {}
    LocalTime now() const override { return now_; }
    void set(LocalTime t) { now_ = t; }
    void advance(std::chrono::seconds s) { now_ += s; }

    // A local time from its parts.
    static LocalTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
    {
        using namespace std::chrono;
        return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
    }

private:
    LocalTime now_{};
};

// Installs the clock for the life of the guard.
class ClockGuard {
public:
    explicit ClockGuard(Clock& c) : previous_(installClock(&c)) {}
    ~ClockGuard() { installClock(previous_); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;

private:
    Clock* previous_;
};

} // namespace zor::fakes
