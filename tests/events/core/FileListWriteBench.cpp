// Writing a list of event files at the list window's closing: the stored list
// removed and the list written anew, as one batch into the settings file.

#include "events/core/FileLists.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void WriteListAtClosing(benchmark::State& state)
{
    const zor::test::TempDir dir;
    zor::settings::RegFileStore store(dir / "settings.reg");
    std::vector<std::string> paths;
    for (int i = 1; i <= state.range(0); ++i)
        paths.push_back("/home/user/События/файл " + std::to_string(i) + ".txt");
    zor::events::writeFileList(store, zor::events::FileList::Dates, 0, paths);
    for (auto _ : state) {
        const zor::events::StoredFileList shown =
            zor::events::readFileListPassingOver(store, zor::events::FileList::Dates);
        zor::events::writeFileList(store, zor::events::FileList::Dates, shown.storedCount, paths, shown.skipped,
                                   shown.names);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WriteListAtClosing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
