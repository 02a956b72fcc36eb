// The sound action of a tick with the player's real checks: how long play()
// takes for WAV files up to the largest played and beyond, up to the point
// where it would hand the file to the audio system. Nothing is played: the
// start and the beep only count.
#include "platform/qt/QtSoundPlayer.h"
#include "tests/platform/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>

using namespace zor;

namespace {

// A WAV header of a few silent 8 kHz samples, stretched with a hole to size
// bytes: the size is what the player looks at, and the hole costs no disk.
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
    const bool played = state.range(0) <= QtSoundPlayer::maxFileSize;
    if ((played ? started : beeps) != static_cast<long>(state.iterations()))
        state.SkipWithError(played ? "the sound was not started" : "the sound did not beep");
    state.SetLabel(played ? "started" : "beep");
}

BENCHMARK(BM_PlayWav)
    ->Arg(60)
    ->Arg(QtSoundPlayer::maxFileSize)
    ->Arg(QtSoundPlayer::maxFileSize + 1)
    ->Arg(std::int64_t(1) << 30)
    ->Unit(benchmark::kMicrosecond);

} // namespace
