// Reading every value of a settings file one by one, as the lists' reading
// does: a fresh store each round, so the one parse is measured too.

#include "settings/file/RegFileStore.h"

#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

const std::string Key = "\\Software\\Brisvale\\Quillon\\Dates";

void writeSettings(const std::filesystem::path& file, int values)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\r\n";
    for (int i = 1; i <= values; ++i)
        text += "\"item" + std::to_string(i) + "\"=\"/home/user/События/файл " + std::to_string(i) + ".txt\"\r\n";
    zor::test::writeAll(file, text);
}

void ReadEveryValue(benchmark::State& state)
{
    const zor::test::TempDir dir;
    const auto file = dir / "settings.reg";
    writeSettings(file, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zor::settings::RegFileStore store(file);
        std::size_t bytes = 0;
        for (const std::string& name : store.valueNames(Key))
            bytes += store.value(Key, name)->data.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadEveryValue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
