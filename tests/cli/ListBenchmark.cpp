// zoryanka-list against the program's own re-read, over ten listed event
// files of 100,000 lines each (five of dated events, five of birthdays), with
// the default look-ahead of 20 days and with 366: the command reads the settings file, scans the
// same files and writes every line as UTF-8 to its output. It is to stay
// within 1.5 times the re-read.

#include "cli/ListRun.h"

#include "events/core/FileLists.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "platform/core/Cp1251.h"
#include "platform/core/NoticingStore.h"
#include "platform/core/StoreLayout.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace {

using namespace zor;

constexpr int Lines = 100'000;
constexpr auto Today = std::chrono::year{2004} / 3 / 10;

class Discard final : public events::EventPane {
public:
    void appendLine(const std::string&, std::int32_t) override { ++lines; }
    std::size_t lines = 0;
};

// Standard output into /dev/null, as it were: counted and dropped.
class CountingBuffer final : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override
    {
        ++bytes;
        return c;
    }
};

// The files and a settings file that lists them, in a sandbox removed at exit.
struct Files {
    Files()
    {
        config.set((dir / "config").string());
        data.set((dir / "data").string());
        std::mt19937 rng(7);
        const char* weekdays[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
        char buf[160];
        for (int f = 0; f < 5; ++f) {
            std::string d, b;
            for (int i = 0; i < Lines; ++i) {
                const unsigned day = 1 + rng() % 28, month = 1 + rng() % 12, y = 1900 + rng() % 100;
                if (i % 3 == 0)
                    std::snprintf(buf, sizeof buf, "  %02u.%02u День памяти номер %d\r\n", day, month, i);
                else if (i % 3 == 1)
                    std::snprintf(buf, sizeof buf, "  %02u.%02u.%04u Годовщина события %d\r\n", day, month, y, i);
                else
                    std::snprintf(buf, sizeof buf, "%s%02u.%02u Подвижный праздник %d\r\n", weekdays[i % 7],
                                  1 + 7 * (day % 4), month, i);
                d += buf;
                std::snprintf(buf, sizeof buf, "%02u.%02u.%04u Иванова Ивана %d\r\n", day, month, y, i);
                b += buf;
            }
            dates.push_back((dir / ("dates" + std::to_string(f) + ".txt")).string());
            births.push_back((dir / ("births" + std::to_string(f) + ".txt")).string());
            test::writeAll(dates.back(), cp1251::fromUtf8(d).bytes);
            test::writeAll(births.back(), cp1251::fromUtf8(b).bytes);
        }
        settings::RegFileStore store(settingsFilePath());
        events::writeFileList(store, events::FileList::Dates, 0, dates);
        events::writeFileList(store, events::FileList::Birthdays, 0, births);
    }
    test::TempDir dir{"zor-list-bench"};
    test::EnvGuard config{"XDG_CONFIG_HOME"};
    test::EnvGuard data{"XDG_DATA_HOME"};
    std::vector<std::string> dates, births;
};

Files& files()
{
    static Files f;
    return f;
}

void BM_ProgramReRead(benchmark::State& state)
{
    Files& f = files();
    test::CurrentDir keep;
    std::size_t lines = 0;
    const auto ahead = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        Discard pane;
        for (const std::string& p : f.dates)
            events::ScanDates(Today, ahead, p);
        events::PrintDates(pane, 0);
        for (const std::string& p : f.births)
            events::ScanBirth(Today, ahead, p, f.dir.path(), false);
        events::PrintBirth(pane, 0);
        lines = pane.lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ProgramReRead)->Arg(20)->Arg(366)->Unit(benchmark::kMillisecond);

void BM_ListCommand(benchmark::State& state)
{
    Files& f = files();
    test::CurrentDir keep;
    std::size_t bytes = 0;
    const std::vector<std::string> args{"--date", "10.03.2004", "--days", std::to_string(state.range(0))};
    for (auto _ : state) {
        CountingBuffer counted;
        std::ostream out(&counted);
        std::ostringstream err;
        if (list::runList(args, {false, false, f.dir.path()}, out, err) != list::Listed)
            state.SkipWithError(err.str().c_str());
        bytes = counted.bytes;
    }
    state.counters["bytes_out"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ListCommand)->Arg(20)->Arg(366)->Unit(benchmark::kMillisecond);

} // namespace
