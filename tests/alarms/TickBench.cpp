// One tick's work: read Bud.dat and test every alarm against the current second.
#include "alarms/core/AlarmFile.h"
#include "alarms/core/Scheduler.h"
#include "platform/fakes/FakeClock.h"
#include "tests/platform/TempDir.h"

#include <benchmark/benchmark.h>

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
    long fired = 0;
};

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
    using namespace std::chrono;
    fakes::FakeClock clock{local_days{2024y / June / 3} + 9h};
    for (auto _ : state) {
        clock.advance(1s); // one new second per tick, as the timer gives
        scheduler.tick(clock, dir.path());
    }
    if (actions.fired != 0)
        state.SkipWithError("an alarm fired");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Tick)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
