// The longest time the interface thread is held by a re-read with several
// files at the limits of EventFileLimits.h (500,000 lines and nearly 64 MB each): the
// start-up's re-read in steps (its longest step), beside the re-read at once
// (Ctrl+R) over the same files. Three date-event and three birthday files,
// a look-ahead of 20 days, once each, in a fresh process.

#include "app/TrayApp.h"
#include "events/core/EventFileLimits.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
        store.putText("\\Software\\Brisvale\\Quillon", "days", "20");
    }
};

Setting* setting = nullptr;

void BM_ReReadInSteps(benchmark::State& state)
{
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        zor::TrayApp window(setting->services, {}, zor::ReReadMode::InSteps);
        while (window.readingInSteps())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const std::chrono::duration<double> all = std::chrono::steady_clock::now() - started;
        const std::chrono::duration<double> longest = window.longestReadStep();
        state.SetIterationTime(longest.count());
        state.counters["all_ms"] = all.count() * 1000;
        state.counters["lines"] = window.datesText().lineCount() + window.birthText().lineCount();
        if (window.datesText().lineCount() == 0 || window.birthText().lineCount() == 0 || !setting->boxes.shown.empty())
            state.SkipWithError("a pane stayed empty or a file was passed over");
    }
}
BENCHMARK(BM_ReReadInSteps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReReadAtOnce(benchmark::State& state)
{
    zor::TrayApp window(setting->services, {}, zor::ReReadMode::InSteps);
    while (window.readingInSteps())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (auto _ : state) {
        window.actReadEventsExecute();
        if (!setting->boxes.shown.empty())
            state.SkipWithError("a file was passed over");
        state.counters["lines"] = window.datesText().lineCount() + window.birthText().lineCount();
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
