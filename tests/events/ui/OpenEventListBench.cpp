// Opening a birthday file in the event list window: load, sort and fill the
// list (BM_OpenEventList), and the whole road from showing the window to its
// list's first paint, then closing it (BM_ShowEventList), for files of 1,000,
// 10,000 and 100,000 lines; and at the limit of 500,000 lines (first_show_ms
// is the window's first opening, with the window made then). The memory
// counters tell the heap in use (mallinfo2) and the resident size before
// the window first opens and after it has closed again: a closed window holds
// nothing of the file (heap_kept_MB: what the heap holds after the close
// beyond what it held once the window was made, its first paint included).

#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatBirthU.h"
#include "platform/core/Cp1251.h"
#include "tests/support/fakes/MemoryStore.h"
#include "widgets/WindowOnDemand.h"

#include "events/core/EventFileLimits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <random>
#include <unistd.h>

namespace {

std::string birthdayFile(std::size_t lines)
{
    static const char* const names[] = {"Маши", "Ивана", "Пети", "Оли", "Вани", "Сергея Петровича", "Анны"};
    std::mt19937 rng(7);
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i) {
        char date[16];
        const unsigned day = rng() % 28 + 1, month = rng() % 12 + 1;
        if (rng() % 3 == 0)
            std::snprintf(date, sizeof date, "%02u.%02u", day, month);
        else
            std::snprintf(date, sizeof date, "%02u.%02u.%04u", day, month, 1930 + static_cast<unsigned>(rng() % 90));
        bytes += date;
        bytes += ' ';
        bytes += zor::cp1251::fromUtf8(names[rng() % std::size(names)]).bytes;
        bytes += "\r\n";
    }
    return bytes;
}

void BM_OpenEventList(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/Birthdays.txt";
    std::ofstream(file, std::ios::binary) << birthdayFile(static_cast<std::size_t>(state.range(0)));
    zor::fakes::MemoryStore store;
    zor::TfmDatBirthFiles files(store, dir.path().toStdString(), nullptr);
    files.DatesMode = false;
    files.CurFile = QString::fromStdString(file);
    zor::TfmDatBirth& list = zor::windowOnDemand(zor::fmDatBirth, files);
    for (auto _ : state) {
        list.FormActivate();
        benchmark::DoNotOptimize(list.lstLines()->model()->rowCount());
    }
    if (list.lstLines()->model()->rowCount() != state.range(0))
        state.SkipWithError("not every line was shown");
}
BENCHMARK(BM_OpenEventList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

double heapMb()
{
    return static_cast<double>(mallinfo2().uordblks) / (1 << 20);
}

double rssMb()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Counts the paints that reach the list's viewport once it shows every line.
class PaintWatch : public QObject {
public:
    PaintWatch(QListView& list, int lines) : list_(list), lines_(lines) { list.viewport()->installEventFilter(this); }
    ~PaintWatch() override { list_.viewport()->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && list_.model()->rowCount() == lines_)
            painted = true;
        return QObject::eventFilter(watched, e);
    }

private:
    QListView& list_;
    int lines_;
};

void BM_ShowEventList(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/Birthdays.txt";
    const int lines = static_cast<int>(state.range(0));
    std::ofstream(file, std::ios::binary) << birthdayFile(static_cast<std::size_t>(lines));
    zor::fakes::MemoryStore store;
    zor::TfmDatBirthFiles files(store, dir.path().toStdString(), nullptr);
    files.DatesMode = false;
    files.CurFile = QString::fromStdString(file);
    const double heapBefore = heapMb(), rssBefore = rssMb();
    double heapShown = 0, longest = 0, first = -1;
    zor::TfmDatBirth& list = zor::windowOnDemand(zor::fmDatBirth, files);
    const double heapMade = heapMb();
    for (auto _ : state) {
        PaintWatch watch(*list.lstLines(), lines);
        QElapsedTimer shown;
        shown.start();
        list.show();
        while (!watch.painted && shown.elapsed() < 30000)
            QCoreApplication::processEvents();
        longest = std::max(longest, static_cast<double>(shown.elapsed()));
        if (first < 0)
            first = static_cast<double>(shown.elapsed());
        state.PauseTiming();
        if (!watch.painted)
            state.SkipWithError("the list was never painted with every line");
        heapShown = heapMb();
        // Closing an unchanged list writes nothing: timed on its own below.
        QElapsedTimer closing;
        closing.start();
        list.close();
        QCoreApplication::processEvents();
        state.counters["close_ms"] = static_cast<double>(closing.elapsed());
        state.ResumeTiming();
    }
    state.counters["first_show_ms"] = first;
    state.counters["longest_show_ms"] = longest;
    state.counters["heap_before_MB"] = heapBefore;
    state.counters["heap_shown_MB"] = heapShown;
    state.counters["heap_closed_MB"] = heapMb();
    state.counters["heap_made_MB"] = heapMade;
    state.counters["heap_kept_MB"] = heapMb() - heapMade;
    state.counters["rss_before_MB"] = rssBefore;
    state.counters["rss_closed_MB"] = rssMb();
    if (list.lstLines()->model()->rowCount() != 0)
        state.SkipWithError("the closed window kept its lines");
}
BENCHMARK(BM_ShowEventList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(static_cast<std::int64_t>(zor::events::MaxEventFileLines))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
