// CanberraSound against the library's PulseAudio back end only, so that no
// sound ever reaches a real device: a server address where nothing listens,
// one that never answers, and a private server with a null sink that the
// tests start themselves when pulseaudio is installed.

#include "platform/linux/CanberraSound.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zor {
namespace {

using namespace std::chrono_literals;
using Outcome = CanberraSound::Outcome;

// The reports of one player, with the thread each came on. Shared, so that a
// report arriving after the test (from a thread the player left behind) has
// somewhere to go.
struct Reports {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Outcome> outcomes;
    std::vector<std::thread::id> threads;

    static CanberraSound::Report to(const std::shared_ptr<Reports>& r)
    {
        return [r](Outcome o) {
            std::lock_guard lock(r->mutex);
            r->outcomes.push_back(o);
            r->threads.push_back(std::this_thread::get_id());
            r->cv.notify_all();
        };
    }
    // The first n outcomes, or fewer if they do not come within the time.
    std::vector<Outcome> wait(std::size_t n, std::chrono::milliseconds within = 10s)
    {
        std::unique_lock lock(mutex);
        cv.wait_for(lock, within, [&] { return outcomes.size() >= n; });
        return outcomes;
    }
};

// A PCM WAV header for dataBytes of sound, then the sound: silence, written
// as a hole, so that even 200 MiB cost no disk.
std::filesystem::path wav(const std::filesystem::path& file, std::uint32_t dataBytes, std::uint16_t format = 1,
                          std::uint16_t bits = 16)
{
    const std::uint16_t channels = 2;
    const std::uint32_t rate = 44100;
    std::string h;
    auto le = [&h](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            h.push_back(char((v >> (8 * i)) & 0xff));
    };
    h += "RIFF";
    le(36 + dataBytes, 4);
    h += "WAVEfmt ";
    le(16, 4);
    le(format, 2);
    le(channels, 2);
    le(rate, 4);
    le(rate * channels * bits / 8, 4);
    le(channels * bits / 8, 2);
    le(bits, 2);
    h += "data";
    le(dataBytes, 4);
    test::writeAll(file, h);
    std::filesystem::resize_file(file, h.size() + dataBytes);
    return file;
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

class CanberraSoundTest : public ::testing::Test {
protected:
    void SetUp() override { server.set("unix:" + (dir / "nobody-listens").string()); }

    test::TempDir dir;
    test::EnvGuard server{"PULSE_SERVER"};
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(CanberraSoundTest, WithoutASoundServerEveryRequestFailsOnThePlayersThread)
{
    const auto file = wav(dir / "ding.wav", 4410 * 4);
    {
        CanberraSound sound("Зорянка", "pulse");
        sound.playFile(file.string(), Reports::to(reports));
        sound.playBell(Reports::to(reports));
        EXPECT_EQ(reports->wait(2), (std::vector<Outcome>{Outcome::Failed, Outcome::Failed}));
    }
    for (const auto id : reports->threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

// A server that takes the connection and never says a word: the caller is
// never held up, neither when it asks for a sound nor when it leaves.
TEST_F(CanberraSoundTest, AServerThatNeverAnswersHoldsNothingUp)
{
    const auto socketPath = dir / "silent";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    server.set("unix:" + socketPath.string());
    const auto file = wav(dir / "ding.wav", 4410 * 4);

    const auto began = std::chrono::steady_clock::now();
    {
        CanberraSound sound("Зорянка", "pulse");
        sound.playFile(file.string(), Reports::to(reports));
        sound.playBell(Reports::to(reports));
        EXPECT_LT(std::chrono::steady_clock::now() - began, 100ms) << "asking for a sound waited";
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(reports->wait(1, 0ms).empty()) << "the silent server cannot have started a sound";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1500ms) << "leaving waited on the server";
    ::close(listener);
}

// A private sound server whose only output is a null sink.
class NullSinkTest : public CanberraSoundTest {
protected:
    void SetUp() override
    {
        if (!found("pulseaudio"))
            GTEST_SKIP() << "pulseaudio is not installed: no private sound server with a null sink to play into";
        const auto socketPath = dir / "native";
        std::filesystem::create_directories(dir / "home");
        std::filesystem::create_directories(dir / "runtime");
        const std::string log = (dir / "server.log").string();
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                                         "--exit-idle-time=-1", "--log-target=stderr", "--log-level=error",
                                         "-L", "module-null-sink sink_name=zor_null",
                                         "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath.string()};
        // Its own home and runtime folder, and no bus: nothing of the user's
        // or the machine's is touched.
        std::vector<std::string> env = {"HOME=" + (dir / "home").string(),
                                        "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
                                        "PULSE_RUNTIME_PATH=" + (dir / "runtime").string(),
                                        "PULSE_STATE_PATH=" + (dir / "home").string(),
                                        "DBUS_SESSION_BUS_ADDRESS=disabled:", "DBUS_SYSTEM_BUS_ADDRESS=disabled:"};
        if (const char* path = std::getenv("PATH"))
            env.push_back(std::string("PATH=") + path);
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int rc = posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0) << "cannot start pulseaudio";
        for (int i = 0; i < 100 && !std::filesystem::exists(socketPath); ++i)
            std::this_thread::sleep_for(50ms);
        if (!std::filesystem::exists(socketPath))
            GTEST_SKIP() << "the private sound server did not come up: " << test::readAll(log);
        server.set("unix:" + socketPath.string());
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    static bool found(const std::string& program)
    {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        for (std::size_t at = 0; at <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', at), dirs.size());
            if (::access((std::filesystem::path(dirs.substr(at, end - at)) / program).c_str(), X_OK) == 0)
                return true;
            at = end + 1;
        }
        return false;
    }

    pid_t pid_ = -1;
};

TEST_F(NullSinkTest, PlaysAWavAndTheBellAndRefusesWhatItCannotPlay)
{
    CanberraSound sound("Зорянка", "pulse");
    sound.playFile(wav(dir / "ding.wav", 4410 * 4).string(), Reports::to(reports));
    sound.playBell(Reports::to(reports));
    // 32-bit floating-point samples: a RIFF WAVE file the library does not play.
    sound.playFile(wav(dir / "float.wav", 4410 * 8, 3, 32).string(), Reports::to(reports));
    sound.playFile((dir / "missing.wav").string(), Reports::to(reports));
    EXPECT_EQ(reports->wait(4),
              (std::vector<Outcome>{Outcome::Started, Outcome::Started, Outcome::Failed, Outcome::Failed}));
}

// The library streams a sound from its file; its WAV reader takes files of
// less than 64 MiB and refuses larger ones, which then beep.
TEST_F(NullSinkTest, LongWavsAreStreamedNotLoaded)
{
    CanberraSound sound("Зорянка", "pulse");
    // The first sound loads the back end and connects; only then is the
    // program's size its size while idle.
    sound.playFile(wav(dir / "ding.wav", 4410 * 4).string(), Reports::to(reports));
    ASSERT_EQ(reports->wait(1), std::vector<Outcome>{Outcome::Started});
    std::this_thread::sleep_for(500ms);
    const std::size_t before = residentBytes();

    // Six minutes of CD-quality sound, the longest the library plays.
    sound.playFile(wav(dir / "long.wav", (64u << 20) - 64).string(), Reports::to(reports));
    // 200 MiB: twenty minutes.
    sound.playFile(wav(dir / "longer.wav", 200u << 20).string(), Reports::to(reports));
    ASSERT_EQ(reports->wait(3), (std::vector<Outcome>{Outcome::Started, Outcome::Started, Outcome::Failed}));
    std::this_thread::sleep_for(3s);
    const std::size_t after = residentBytes();
    EXPECT_LT(after, before + (4u << 20)) << "grew by " << (after - before) / 1024 << " KiB while playing";
}

} // namespace
} // namespace zor
