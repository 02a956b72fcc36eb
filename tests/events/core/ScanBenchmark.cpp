// The re-read of ten event files of mixed lines with a look-ahead of 366,
// into panes that discard the lines: five date-event files (fixed with and
// without year, floating) and five birthday files (with and without year);
// the same text in Windows-1251, in UTF-8 and in UTF-8 with the mark, for
// the UTF-8 re-read to be held against the Windows-1251 one. And the
// longest step of the same re-read in slices, six files of the limit's
// 500,000 lines.

#include "events/core/EventFileLimits.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"

#include "EventTestSupport.h"
#include "platform/core/TextEncoding.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>
#include <utility>

using namespace zor::events;
using namespace zor::events::test;

namespace {

constexpr auto Today = ymd(2004, 3, 10);
constexpr std::int32_t LookAhead = 366;
constexpr int FilesPerKind = 5;

enum class Stored { Cp1251, Utf8, Utf8WithMark };

// The generated files of one size and encoding, in a temporary folder removed at exit.
class Fixture {
public:
    Fixture(int lines, Stored stored, int filesPerKind)
    {
        const auto encode = [stored](const std::string& utf8) {
            switch (stored) {
            case Stored::Cp1251: return cp(utf8);
            case Stored::Utf8: return utf8;
            case Stored::Utf8WithMark: return std::string(zor::utf8Bom) + utf8;
            }
            return utf8;
        };
        std::mt19937 rng(static_cast<unsigned>(lines));
        const std::string weekdays[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
        char buf[160];
        for (int f = 0; f < filesPerKind; ++f) {
            std::string dates;
            std::string births;
            for (int i = 0; i < lines; ++i) {
                const unsigned d = 1 + rng() % 28;
                const unsigned m = 1 + rng() % 12;
                const unsigned y = 1900 + rng() % 120;
                switch (i % 3) {
                case 0: std::snprintf(buf, sizeof buf, "  %02u.%02u День памяти номер %d\r\n", d, m, i); break;
                case 1: std::snprintf(buf, sizeof buf, "  %02u.%02u.%04u Годовщина события %d\r\n", d, m, y, i); break;
                default:
                    std::snprintf(buf, sizeof buf, "%s%02u.%02u Подвижный праздник %d\r\n", weekdays[i % 7].c_str(),
                                  1 + 7 * (d % 4), m, i);
                }
                dates += buf;
                if (i % 2)
                    std::snprintf(buf, sizeof buf, "%02u.%02u.%04u Иванова Ивана %d\r\n", d, m, y, i);
                else
                    std::snprintf(buf, sizeof buf, "%02u.%02u Марии %d\r\n", d, m, i);
                births += buf;
            }
            datePaths_.push_back(write("dates" + std::to_string(f) + ".txt", encode(dates)));
            birthPaths_.push_back(write("births" + std::to_string(f) + ".txt", encode(births)));
        }
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // One re-read as the main window runs it; the number of lines written.
    std::size_t reRead() const
    {
        CountingPane pane;
        for (const auto& p : datePaths_)
            ScanDates(Today, LookAhead, p);
        PrintDates(pane, 0);
        for (const auto& p : birthPaths_)
            ScanBirth(Today, LookAhead, p, dir_, false);
        PrintBirth(pane, 0);
        return pane.count;
    }

    // The same re-read, each file scanned in steps of the budget; the
    // longest step and the number of steps.
    struct Stepped {
        std::chrono::nanoseconds longest{0};
        std::size_t steps = 0;
        std::size_t listed = 0;
    };
    Stepped reReadInSteps(std::size_t budget) const
    {
        Stepped out;
        const auto run = [&out, budget](FileScan scan) {
            for (bool done = false; !done;) {
                const auto start = std::chrono::steady_clock::now();
                done = scan.step(budget);
                out.longest = std::max(out.longest, std::chrono::steady_clock::now() - start);
                ++out.steps;
            }
        };
        CountingPane pane;
        for (const auto& p : datePaths_)
            run(dateScan(Today, LookAhead, p));
        PrintDates(pane, 0);
        for (const auto& p : birthPaths_)
            run(birthScan(Today, LookAhead, p, dir_, false));
        PrintBirth(pane, 0);
        out.listed = pane.count;
        return out;
    }

private:
    class CountingPane final : public EventPane {
    public:
        void appendLine(const std::string& text, std::int32_t) override
        {
            benchmark::DoNotOptimize(text.data());
            ++count;
        }
        std::size_t count = 0;
    };

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path.string();
    }

    zor::test::TempDir temp_{"zor-events-bench"};
    zor::test::CurrentDir cwd_;
    const std::filesystem::path& dir_ = temp_.path();
    std::vector<std::string> datePaths_;
    std::vector<std::string> birthPaths_;
};

const Fixture& fixture(int lines, Stored stored, int filesPerKind = FilesPerKind)
{
    static std::map<std::tuple<int, Stored, int>, std::unique_ptr<Fixture>> made;
    auto& f = made[{lines, stored, filesPerKind}];
    if (!f)
        f = std::make_unique<Fixture>(lines, stored, filesPerKind);
    return *f;
}

const char* labelOf(Stored stored)
{
    return stored == Stored::Cp1251 ? "Windows-1251" : stored == Stored::Utf8 ? "UTF-8" : "UTF-8 with the mark";
}

class DiscardingSink final : public EventPane {
public:
    void appendLine(const std::string&, std::int32_t) override {}
};

void BM_ReReadTenFiles(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const Stored stored = static_cast<Stored>(state.range(1));
    const Fixture& f = fixture(lines, stored);
    state.SetLabel(labelOf(stored));
    std::size_t written = 0;
    for (auto _ : state)
        written = f.reRead();
    const auto total = static_cast<std::int64_t>(lines) * 2 * FilesPerKind;
    // Floating dates just past today may fall a few days beyond the look-ahead
    // next year; everything else is listed.
    if (written < static_cast<std::size_t>(total) * 99 / 100)
        state.SkipWithError("the generated lines were not listed");
    state.SetItemsProcessed(state.iterations() * total);
    state.counters["lines_listed"] = static_cast<double>(written);
}

// Arg 0: lines a file; arg 1: 0 Windows-1251, 1 UTF-8, 2 UTF-8 with the mark.
BENCHMARK(BM_ReReadTenFiles)
    ->ArgsProduct({{10'000, 100'000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The longest that one step holds up the interface thread when three date
// files and three birthday files of MaxEventFileLines lines, every line
// listed, are scanned in steps (longest_step_ms); the time is that of the
// whole re-read. Arg 0: the budget of a step in KiB; arg 1: as above.
void BM_LongestStepAtTheLimit(benchmark::State& state)
{
    const auto budget = static_cast<std::size_t>(state.range(0)) << 10;
    const Stored stored = static_cast<Stored>(state.range(1));
    const Fixture& f = fixture(static_cast<int>(MaxEventFileLines), stored, 3);
    state.SetLabel(labelOf(stored));
    std::chrono::nanoseconds longest{0};
    Fixture::Stepped last;
    for (auto _ : state) {
        last = f.reReadInSteps(budget);
        longest = std::max(longest, last.longest);
    }
    if (last.listed < MaxEventFileLines * 6 * 99 / 100)
        state.SkipWithError("the generated lines were not listed");
    state.counters["longest_step_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    state.counters["steps"] = static_cast<double>(last.steps);
}

BENCHMARK(BM_LongestStepAtTheLimit)
    ->ArgsProduct({{64, 256, 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One file at the limits, every line listed: the longest a scan holds up
// the interface thread. Arg 0: a birthday file of MaxEventFileLines short
// lines; arg 1: a date file of MaxEventFileBytes in lines of 399 bytes.
void BM_ScanOneFileAtTheLimit(benchmark::State& state)
{
    zor::test::TempDir temp{"zor-events-bench"};
    zor::test::CurrentDir cwd;
    const bool bytesLimit = state.range(0) == 1;
    std::string bytes;
    char buf[40];
    for (std::size_t i = 0;; ++i) {
        std::snprintf(buf, sizeof buf, "%02u.%02u", static_cast<unsigned>(1 + i % 28),
                      static_cast<unsigned>(1 + i % 12));
        const std::string line = bytesLimit ? "  " + std::string(buf) + std::string(392, 'x')
                                            : std::string(buf) + ".1970 " + std::to_string(i);
        if ((bytesLimit && bytes.size() + line.size() + 2 > MaxEventFileBytes)
            || (!bytesLimit && i == MaxEventFileLines))
            break;
        bytes.append(line).append("\r\n");
    }
    const std::string path = (temp.path() / "at-limit.txt").string();
    std::ofstream(path, std::ios::binary) << bytes;
    std::size_t listed = 0;
    for (auto _ : state) {
        if (bytesLimit)
            ScanDates(Today, LookAhead, path);
        else
            ScanBirth(Today, LookAhead, path, temp.path(), false);
        listed = StructCount();
        DiscardingSink sink;
        PrintBirth(sink, 0);
    }
    if (!takeTooLargeFiles().empty() || listed < bytes.size() / 400 / 2)
        state.SkipWithError("the file was not scanned whole");
    state.counters["lines_listed"] = static_cast<double>(listed);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}

BENCHMARK(BM_ScanOneFileAtTheLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
