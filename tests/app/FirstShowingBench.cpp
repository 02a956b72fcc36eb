// The first showing of the windows made on demand, in a fresh process with
// the program started in its icon (no window made; the lower pane's lines
// those of a 1,000-line Birthdays.txt): the main window itself, made by
// the double-click on the icon, from the double-click until it is exposed; the birthday search over
// that file and today's alarms over ten alarms, from the command to the first
// turn of the window's own modal loop. Each once, since only the very first
// showing makes what the window needs.

#include "alarms/core/AlarmFile.h"
#include "alarms/ui/TodayEventsU.h"
#include "app/MainU.h"
#include "app/TrayApp.h"
#include "events/ui/SearchU.h"
#include "events/ui/SearchWindow.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"
#include "widgets/LinePane.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

zor::TrayApp* program = nullptr;

// Runs show, which opens a modal window, and times it up to the first turn
// of that window's loop, where the window is closed.
void timeModalShowing(benchmark::State& state, const std::function<void()>& show, const std::function<bool()>& made)
{
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::chrono::duration<double> shown{};
        QTimer::singleShot(0, [&] {
            shown = std::chrono::steady_clock::now() - started;
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        show();
        state.SetIterationTime(shown.count());
    }
    if (!made())
        state.SkipWithError("the window was not made");
}

void BM_FirstMainShowing(benchmark::State& state)
{
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        program->TrayIcon1DblClick();
        while (!zor::fmMain || !zor::fmMain->windowHandle() || !zor::fmMain->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        const std::chrono::duration<double> shown = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(shown.count());
        program->TrayIcon1DblClick();
    }
    if (zor::fmMain->redBirth()->lineCount() == 0)
        state.SkipWithError("the pane was empty");
}
BENCHMARK(BM_FirstMainShowing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstSearchShowing(benchmark::State& state)
{
    timeModalShowing(state, [] { zor::events::ui::showSearchWindow(); },
                     [] { return zor::fmSearch != nullptr; });
}
BENCHMARK(BM_FirstSearchShowing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstTodayShowing(benchmark::State& state)
{
    timeModalShowing(
        state, [] { program->action("N15")->trigger(); }, [] { return zor::frmTodayEvents != nullptr; });
}
BENCHMARK(BM_FirstTodayShowing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path dataDir = dir.path().toStdString();
    {
        std::ofstream birthdays(dataDir / "Birthdays.txt", std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            birthdays << (i % 28 + 10) % 28 + 1 << ".0" << i % 9 + 1 << ".1980 Ivana" << i << "\r\n";
        std::vector<zor::alarms::AlarmRecord> alarms;
        for (int i = 0; i < 10; ++i)
            alarms.push_back({"23:59:" + std::to_string(10 + i) + "  0123456", "msg", "", "", false});
        zor::alarms::SaveAlarms(dataDir, alarms);
    }
    zor::fakes::MemoryStore store;
    store.putText("\\Software\\Brisvale\\Quillon", "days", "365");
    store.putText("\\Software\\Brisvale\\Quillon\\Birthdays", "item1", (dataDir / "Birthdays.txt").string());
    zor::fakes::FakeAutostart autostart;
    zor::fakes::FakeAlarmServices alarmServices;
    zor::Services services{store, autostart, alarmServices, dataDir / "zoryanka", dataDir, dataDir};
    zor::fakes::RecordingBoxes boxes;
    zor::ScopedInstall<zor::Boxes> boxesGuard{boxes};
    zor::fakes::FakeTrayIconFactory trayFactory;
    zor::ScopedInstall<zor::TrayIconFactory> trayGuard{trayFactory};
    auto tray = std::make_unique<zor::TrayApp>(services);
    program = tray.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
