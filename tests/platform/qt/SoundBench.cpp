// The sound action of a tick with the player's real checks: how long play()
// takes for WAV files from a few bytes to 1 GiB, up to the point where it
// would hand the file to the sound server. Nothing is played: the start and
// the beep only count.
#include "platform/qt/QtSoundPlayer.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>

using namespace zor;

namespace {

// A WAV header of a few silent 8 kHz samples, stretched with a hole to size
// bytes: the player looks at the header and the kind of file, and the hole costs no disk.
std::filesystem::path sparseWav(const std::filesystem::path& file, std::int64_t size)
{
    static const unsigned char header[] = {'R', 'I', 'F', 'F', 36 + 16, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                           16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0,
                                           1, 0, 8, 0, 'd', 'a', 't', 'a', 16, 0, 0, 0};
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(std::string(16, '\x80').data(), 16);
    }
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
    return file;
}

void BM_PlayWav(benchmark::State& state)
{
    test::TempDir dir;
    const std::filesystem::path wav = sparseWav(dir / "alarm.wav", state.range(0));
    long started = 0;
    long beeps = 0;
    QtSoundPlayer player{nullptr, [&] { ++beeps; }, [&](const QString&, QObject*, std::function<void()>) { ++started; }};
    for (auto _ : state)
        player.play(wav);
    if (started != static_cast<long>(state.iterations()) || beeps != 0)
        state.SkipWithError("the sound was not started");
    state.SetLabel("started");
}

BENCHMARK(BM_PlayWav)
    ->Arg(60)
    ->Arg(std::int64_t(100) << 20)
    ->Arg(std::int64_t(1) << 30)
    ->Unit(benchmark::kMicrosecond);

} // namespace
