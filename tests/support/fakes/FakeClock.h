#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <utility>
#include <vector>

namespace zor::fakes {

// A time zone as a table: the offset from UTC before the first change, and
// from each change on the offset it brings.
struct FakeZone {
    struct Change {
        std::chrono::sys_seconds from;
        std::chrono::seconds offset;
    };
    std::chrono::seconds offset{0};
    std::vector<Change> changes; // in order

    std::chrono::seconds offsetAt(std::chrono::sys_seconds t) const
    {
        std::chrono::seconds o = offset;
        for (const Change& c : changes)
            if (c.from <= t)
                o = c.offset;
        return o;
    }
};

// Central European time in 2024: summer time from 31 March 01:00 UTC
// (02:00 becomes 03:00) to 27 October 01:00 UTC (03:00 becomes 02:00 again).
inline FakeZone berlin2024()
{
    using namespace std::chrono;
    return {hours{1},
            {{sys_days{year{2024} / March / 31} + hours{1}, hours{2}},
             {sys_days{year{2024} / October / 27} + hours{1}, hours{1}}}};
}

// A clock that stands still until a test sets or advances it. Without a zone
// of its own, local time and UTC read the same.
class FakeClock final : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(LocalTime t) { set(t); }

    ClockReading read() const override { return {utc_, toLocal(utc_)}; }
    LocalTime toLocal(std::chrono::sys_seconds utc) const override
    {
        return LocalTime{utc.time_since_epoch() + zone_.offsetAt(utc)};
    }

    // Sets the local time; one that occurs twice is taken at its first
    // occurrence, one that does not occur with the offset before the change.
    void set(LocalTime t)
    {
        std::vector<std::chrono::seconds> offsets{zone_.offset};
        for (const FakeZone::Change& c : zone_.changes)
            offsets.push_back(c.offset);
        std::optional<std::chrono::sys_seconds> first;
        for (std::chrono::seconds o : offsets) {
            const std::chrono::sys_seconds u{t.time_since_epoch() - o};
            if (toLocal(u) == t && (!first || u < *first))
                first = u;
        }
        if (first) {
            utc_ = *first;
            return;
        }
        std::chrono::seconds before = zone_.offset; // the offset of the last change reached by t
        for (const FakeZone::Change& c : zone_.changes)
            if (LocalTime{c.from.time_since_epoch() + c.offset} <= t)
                before = c.offset;
        utc_ = std::chrono::sys_seconds{t.time_since_epoch() - before};
    }
    void setUtc(std::chrono::sys_seconds t) { utc_ = t; }
    // A step of the clock, forwards or (negative) backwards.
    void advance(std::chrono::seconds s) { utc_ += s; }
    // The zone from now on; the instant stays where it is.
    void setZone(FakeZone zone) { zone_ = std::move(zone); }

    std::chrono::sys_seconds utc() const { return utc_; }

    // A local time from its parts.
    static LocalTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
    {
        using namespace std::chrono;
        return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
    }
    // An instant from its parts in UTC.
    static std::chrono::sys_seconds utcAt(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
    {
        return std::chrono::sys_seconds{at(y, mo, d, h, mi, s).time_since_epoch()};
    }

private:
    std::chrono::sys_seconds utc_{};
    FakeZone zone_;
};

} // namespace zor::fakes
