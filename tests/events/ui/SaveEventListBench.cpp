// The longest time the interface thread is held while the event list window
// writes a change to a birthday file of 500,000 lines (the limit): a deleted
// line, a changed line, and a changed line in a file another program
// rewrote meanwhile (read again, sorted and merged before the write). The
// hold is the longest gap between two turns of the event loop, from the
// moment the change is asked for to the end of its handler; write_ms is the
// whole change. One change per iteration, the window open throughout.

#include "events/core/EventFileLimits.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatBirthU.h"
#include "platform/core/Cp1251.h"
#include "platform/core/TextFile.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"
#include "widgets/WindowOnDemand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <random>

namespace {

std::string birthdayFile(std::size_t lines)
{
    static const char* const names[] = {"Маши", "Ивана", "Пети", "Оли", "Вани", "Сергея Петровича", "Анны"};
    std::mt19937 rng(11);
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        char date[16];
        const unsigned day = rng() % 28 + 1, month = rng() % 12 + 1;
        std::snprintf(date, sizeof date, "%02u.%02u.%04u", day, month, 1930 + static_cast<unsigned>(rng() % 90));
        bytes += date;
        bytes += ' ';
        bytes += zor::cp1251::fromUtf8(names[rng() % std::size(names)]).bytes;
        bytes += ' ';
        bytes += std::to_string(i);
        bytes += "\r\n";
    }
    return bytes;
}

// The longest gap between turns of the event loop while change runs, and
// the time it took, both in milliseconds.
struct Hold {
    double longest = 0;
    double whole = 0;
};

Hold holdWhile(const std::function<void()>& change)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    turn.start();
    QEventLoop loop;
    qint64 started = 0, ended = 0;
    QTimer::singleShot(0, [&] {
        started = clock.nsecsElapsed();
        change();
        ended = clock.nsecsElapsed();
        loop.quit();
    });
    loop.exec();
    // The gap that the handler's last part left before the next turn.
    QCoreApplication::processEvents();
    turn.stop();
    return {static_cast<double>(longest) / 1e6, static_cast<double>(ended - started) / 1e6};
}

enum Change { Delete, Edit, EditChangedFile };

void BM_SaveEventList(benchmark::State& state)
{
    const auto change = static_cast<Change>(state.range(0));
    const auto lines = static_cast<std::size_t>(zor::events::MaxEventFileLines);
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/Birthdays.txt";
    const std::string bytes = birthdayFile(lines);
    std::ofstream(file, std::ios::binary) << bytes;
    zor::fakes::MemoryStore store;
    zor::fakes::RecordingBoxes boxes;
    zor::ScopedInstall<zor::Boxes> boxesGuard{boxes};
    zor::TfmDatBirthFiles files(store, dir.path().toStdString(), nullptr);
    files.DatesMode = false;
    files.CurFile = QString::fromStdString(file);
    zor::TfmDatBirth& list = zor::windowOnDemand(zor::fmDatBirth, files);
    list.show();
    while (!list.loaded())
        QCoreApplication::processEvents();
    double longest = 0, whole = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QListView& view = *list.lstLines();
        view.setCurrentIndex(view.model()->index(static_cast<int>(lines / 3), 0));
        // Another program rewrites the file with its first line changed.
        if (change == EditChangedFile)
            std::ofstream(file, std::ios::binary) << "01.01 Another program " << n << bytes.substr(bytes.find("\r\n"));
        state.ResumeTiming();
        const Hold hold = holdWhile([&] {
            if (change == Delete)
                list.btnDel()->click();
            else {
                list.putLine(static_cast<int>(lines / 3), "05.11.1975 Edited " + std::to_string(n));
                list.commitChange();
            }
        });
        longest = std::max(longest, hold.longest);
        whole = std::max(whole, hold.whole);
        state.SetIterationTime(hold.longest / 1000);
        ++n;
    }
    state.counters["longest_hold_ms"] = longest;
    state.counters["write_ms"] = whole;
    for (const zor::fakes::BoxRecord& box : boxes.shown)
        if (box.kind == zor::fakes::BoxRecord::Kind::SaveFailed || box.kind == zor::fakes::BoxRecord::Kind::Error)
            state.SkipWithError(("a save failed: " + box.text.toStdString()).c_str());
    if (list.lines().size() + 3 < lines || zor::joinTextLines(list.lines()) != zor::readFileBytes(file))
        state.SkipWithError("the file does not hold the lines shown");
}
BENCHMARK(BM_SaveEventList)
    ->ArgName("change")
    ->Arg(Delete)
    ->Arg(Edit)
    ->Arg(EditChangedFile)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
