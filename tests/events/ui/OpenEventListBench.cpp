// Opening a birthday file in the event list window: load, sort and fill the
// list, for files of 1,000 and 10,000 lines.

#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatBirthU.h"
#include "platform/core/Cp1251.h"
#include "platform/fakes/MemoryStore.h"
#include "platform/qt/WindowOnDemand.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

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
        benchmark::DoNotOptimize(list.lstLines()->count());
    }
    if (list.lstLines()->count() != state.range(0))
        state.SkipWithError("not every line was shown");
}
BENCHMARK(BM_OpenEventList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
