// The longest time the interface thread is held by a re-read with several
// files at the limits of EventFileLimits.h (500,000 lines and nearly 64 MB
// each): at the start and on Ctrl+R with the main window shown, both in
// steps, beside the same re-read at once. Three date-event and three
// birthday files, a look-ahead of 20 days (ZOR_BENCH_DAYS gives another),
// once each, in a fresh process.

#include "app/TrayApp.h"
#include "events/core/EventFileLimits.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int FilesPerList = 3;

struct Setting {
    QTemporaryDir dir;
    std::filesystem::path dataDir = dir.path().toStdString();
    zor::fakes::MemoryStore store;
    zor::fakes::FakeAutostart autostart;
    zor::fakes::FakeAlarmServices alarmServices;
    zor::Services services{store, autostart, alarmServices, dataDir / "zoryanka", dataDir, dataDir};
    zor::fakes::RecordingBoxes boxes;
    zor::fakes::FakeTrayIconFactory trayFactory;

    Setting()
    {
        std::mt19937 random(7);
        const auto day = [&] { return std::uniform_int_distribution<int>(1, 28)(random); };
        const auto month = [&] { return std::uniform_int_distribution<int>(1, 12)(random); };
        const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        for (int f = 0; f < FilesPerList; ++f) {
            const std::filesystem::path dates = dataDir / ("dates" + std::to_string(f) + ".txt");
            const std::filesystem::path birth = dataDir / ("birth" + std::to_string(f) + ".txt");
            std::ofstream d(dates, std::ios::binary);
            std::ofstream b(birth, std::ios::binary);
            // Lines long enough to come near the byte limit too.
            const std::size_t lineBytes = zor::events::MaxEventFileBytes / zor::events::MaxEventFileLines - 8;
            const std::string padding(lineBytes - 30, 'x');
            for (std::size_t i = 0; i < zor::events::MaxEventFileLines; ++i) {
                d << "  " << two(day()) << '.' << two(month()) << (i % 3 ? ".1990" : "") << " Holiday " << i << ' '
                  << padding << "\r\n";
                b << two(day()) << '.' << two(month()) << (i % 2 ? ".1980" : "") << " Ivana " << i << ' ' << padding
                  << "\r\n";
            }
            const std::string item = "item" + std::to_string(f + 1);
            store.putText("\\Software\\Brisvale\\Quillon\\Dates", item, dates.string());
            store.putText("\\Software\\Brisvale\\Quillon\\Birthdays", item, birth.string());
        }
        store.putText("\\Software\\Brisvale\\Quillon", "days",
                      qEnvironmentVariableIsEmpty("ZOR_BENCH_DAYS") ? "20" : qgetenv("ZOR_BENCH_DAYS").toStdString());
    }
};

Setting* setting = nullptr;

using Seconds = std::chrono::duration<double>;

// Runs the event loop until the re-read is over and the panes are drawn,
// and gives its longest pass: how long the interface thread was held at most.
Seconds longestPass(zor::TrayApp& app)
{
    Seconds longest{};
    const auto pass = [&] {
        const auto started = std::chrono::steady_clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max<Seconds>(longest, std::chrono::steady_clock::now() - started);
    };
    while (app.readingInSteps())
        pass();
    for (int i = 0; i < 5; ++i)
        pass();
    return longest;
}

void check(benchmark::State& state, const zor::TrayApp& app)
{
    state.counters["lines"] = app.datesText().lineCount() + app.birthText().lineCount();
    if (app.datesText().lineCount() == 0 || app.birthText().lineCount() == 0 || !setting->boxes.shown.empty())
        state.SkipWithError("a pane stayed empty or a file was passed over");
}

// The start: the program made (its constructor reads the settings and the
// lists) and its re-read in steps; the longest of the constructor and the passes.
void BM_StartUpInSteps(benchmark::State& state)
{
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        zor::TrayApp app(setting->services, {}, zor::ReReadMode::InSteps);
        const Seconds made = std::chrono::steady_clock::now() - started;
        const Seconds longest = std::max(made, longestPass(app));
        const Seconds all = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(longest.count());
        state.counters["made_ms"] = made.count() * 1000;
        state.counters["all_ms"] = all.count() * 1000;
        check(state, app);
    }
}
BENCHMARK(BM_StartUpInSteps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+R with the main window shown: the longest of the command and the
// passes, the panes' drawing of the new lines included.
void BM_CtrlRInSteps(benchmark::State& state)
{
    zor::TrayApp app(setting->services, {}, zor::ReReadMode::InSteps);
    longestPass(app);
    app.bringToFront();
    longestPass(app);
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        app.action("actReadEvents")->trigger();
        const Seconds command = std::chrono::steady_clock::now() - started;
        const Seconds longest = std::max(command, longestPass(app));
        const Seconds all = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(longest.count());
        state.counters["all_ms"] = all.count() * 1000;
        check(state, app);
    }
}
BENCHMARK(BM_CtrlRInSteps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// For comparison: the same re-read at once, all of it one hold.
void BM_ReReadAtOnce(benchmark::State& state)
{
    zor::TrayApp app(setting->services, {}, zor::ReReadMode::InSteps);
    longestPass(app);
    for (auto _ : state) {
        app.readEventsAtOnce();
        check(state, app);
    }
}
BENCHMARK(BM_ReReadAtOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setting s;
    setting = &s;
    zor::ScopedInstall<zor::Boxes> boxesGuard{s.boxes};
    zor::ScopedInstall<zor::TrayIconFactory> trayGuard{s.trayFactory};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
