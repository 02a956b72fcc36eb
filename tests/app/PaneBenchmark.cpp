// Both event panes written as the re-read writes them, for 1,000 and 50,000
// listed lines in all (half in each pane, one in twenty today's), with the
// window hidden (start-up) and shown (Ctrl+R). The counters give the heap
// that the filled panes hold: as built, and once painted at their last line.

#include "app/PaneWriter.h"
#include "events/core/structU.h"
#include "platform/core/Cp1251.h"
#include "widgets/LinePane.h"

#include <QApplication>
#include <QScrollBar>
#include <QSplitter>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

namespace {

long heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
}

// The lines of one pane as the scans hand them over, days left ascending.
std::vector<std::pair<std::string, std::int32_t>> paneLines(int count, const char* what)
{
    std::vector<std::pair<std::string, std::int32_t>> lines;
    for (int i = 0; i < count; ++i) {
        const int days = i < count / 20 ? 0 : 1 + i * 365 / count;
        std::string text = days == 0 ? "Сегодня " : "Через " + std::to_string(days) + " дней ";
        text += " " + std::string(what) + " " + std::to_string(i);
        if (i % 3 == 0)
            text += " (" + std::to_string(10 + i % 80) + "-я годовщина)";
        lines.emplace_back(zor::cp1251::fromUtf8(text).bytes, days);
    }
    return lines;
}

class Panes {
public:
    explicit Panes(bool shown)
    {
        for (zor::LinePane* pane : {dates, birth})
            pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        splitter.resize(408, 454);
        if (shown)
            splitter.show();
        QCoreApplication::processEvents();
    }

    // One re-read's writing: each pane emptied, its entries added, then printed.
    void write(const std::vector<std::pair<std::string, std::int32_t>>& datesLines,
               const std::vector<std::pair<std::string, std::int32_t>>& birthLines, benchmark::State* state)
    {
        writePane(*birth, nullptr, {}, state); // the re-read empties both panes first
        writePane(*dates, zor::events::PrintDates, datesLines, state);
        writePane(*birth, zor::events::PrintBirth, birthLines, state);
    }

    void layOut()
    {
        for (zor::LinePane* pane : {dates, birth}) {
            pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
            pane->viewport()->grab();
        }
    }

    QSplitter splitter{Qt::Vertical};
    zor::LinePane* dates = new zor::LinePane(&splitter);
    zor::LinePane* birth = new zor::LinePane(&splitter);

private:
    using Print = void (*)(zor::events::EventPane&, std::int32_t);
    static void writePane(zor::LinePane& pane, Print print, const std::vector<std::pair<std::string, std::int32_t>>& lines,
                          benchmark::State* state)
    {
        if (state)
            state->PauseTiming();
        for (const auto& [text, days] : lines)
            zor::events::AddStruct(text, days);
        if (state)
            state->ResumeTiming();
        pane.clear();
        if (!print)
            return;
        zor::PaneText written;
        zor::PaneWriter writer(written, pane.palette());
        print(writer, 0);
        pane.append(written);
    }
};

void BM_WriteBothPanes(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    const auto datesLines = paneLines(total / 2, "Годовщина события");
    const auto birthLines = paneLines(total - total / 2, "Иванова Ивана");
    {
        // The heap the filled panes hold, measured once from empty panes.
        Panes panes(shown);
        const long before = heapInUse();
        panes.write(datesLines, birthLines, nullptr);
        const long built = heapInUse();
        panes.layOut();
        const long laidOut = heapInUse();
        if (panes.dates->lineCount() + panes.birth->lineCount() != total)
            state.SkipWithError("not every line was written");
        state.counters["heap_kB"] = static_cast<double>(built - before) / 1024.0;
        state.counters["laid_out_kB"] = static_cast<double>(laidOut - before) / 1024.0;
    }
    Panes panes(shown);
    for (auto _ : state) {
        panes.write(datesLines, birthLines, &state);
        benchmark::DoNotOptimize(panes.dates->lines());
    }
}
BENCHMARK(BM_WriteBothPanes)
    ->ArgNames({"lines", "shown"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
