// One tick's work: read Bud.dat and test every alarm against the current second.
#include "alarms/core/AlarmFile.h"
#include "alarms/core/Scheduler.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zor;
using namespace zor::alarms;

namespace {

// Fires nothing: the alarms are set for an hour that no clock shows.
class NoActions final : public AlarmActions {
public:
    void shutDown() override { ++fired; }
    void playSound(const std::string&) override { ++fired; }
    void openProgram(const std::string&) override { ++fired; }
    void showMessage(const std::string&) override { ++fired; }
    void dayChanged() override {}
    void missed(const std::vector<MissedAlarm>&) override {}
    long fired = 0;
};

// Ticks once a second of a fake clock for as long as the benchmark runs;
// "worst_us" is the slowest tick seen.
void tickEverySecond(benchmark::State& state, Scheduler& scheduler, const std::filesystem::path& dir)
{
    using namespace std::chrono;
    fakes::FakeClock clock{local_days{2024y / June / 3} + 9h};
    steady_clock::duration worst{};
    for (auto _ : state) {
        clock.advance(1s); // one new second per tick, as the timer gives
        const auto start = steady_clock::now();
        scheduler.tick(clock, dir);
        worst = std::max(worst, steady_clock::now() - start);
    }
    state.counters["worst_us"] = duration<double, std::micro>(worst).count();
}

void BM_Tick(benchmark::State& state)
{
    test::TempDir dir;
    // Full-length texts, so that reading them costs what it can.
    std::vector<AlarmRecord> alarms(static_cast<std::size_t>(state.range(0)),
                                    AlarmRecord{"24:00:00  0123456", std::string(99, 'm'), std::string(399, 'r'),
                                                std::string(399, 'w'), true});
    SaveAlarms(dir.path(), alarms);

    NoActions actions;
    Scheduler scheduler{actions};
    tickEverySecond(state, scheduler, dir.path());
    if (actions.fired != 0)
        state.SkipWithError("an alarm fired");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Tick)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Bud.dat is a named pipe: with no writer (argument 0), or with a writer that
// holds it open and never writes (1). Every tick must still return at once.
void BM_TickBudDatIsAFifo(benchmark::State& state)
{
    test::TempDir dir;
    const std::filesystem::path fifo = alarmFilePath(dir.path());
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        state.SkipWithError("mkfifo failed");
        return;
    }
    int writer = -1;
    if (state.range(0) == 1) {
        // A reader end of its own lets the writer open without waiting.
        const int holder = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ::close(holder);
    }

    NoActions actions;
    Scheduler scheduler{actions};
    tickEverySecond(state, scheduler, dir.path());
    if (writer >= 0)
        ::close(writer);
}

BENCHMARK(BM_TickBudDatIsAFifo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
