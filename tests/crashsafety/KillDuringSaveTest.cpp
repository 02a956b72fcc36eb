// A process that is killed while it saves never leaves a file torn, empty or
// missing. A child saves Bud.dat, an event file, the note Zam, the settings
// file and a list of event files (the way the list window writes it at its
// closing, into a settings file of its own) over and over, each time switching the file between two full contents,
// and is killed with SIGKILL at a random moment; then every file must hold one
// of its two contents whole. The child tells the parent after each finished
// save, so that every file but the one it was saving when it died must hold
// exactly what it saved last, and every file keeps its extended attributes.
// A file with a further hard link is written in place instead; killed so, it
// is the old or the new content once the start-up's recovery step has run.

#include "alarms/core/AlarmFile.h"
#include "events/core/FileLists.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/TextFile.h"
#include "platform/linux/InPlaceJournal.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/TempDir.h"
#include "text/core/TextFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace zor;
namespace fs = std::filesystem;

namespace {

// The files, in the order the child saves them.
enum Kind { Alarms, Events, Note, Settings, Lists, KindCount };
const std::array<const char*, KindCount> KindNames = {"Bud.dat", "event file", "Zam", "settings file",
                                                      "list of event files"};

const std::string EventFileName = "Dates.txt";
const std::string SettingsFileName = "settings.reg";
const std::string ListsFileName = "lists.reg";

// The two contents of every file, given to its own save; of different sizes,
// so that a file cut short could never pass for the other one.
struct Versions {
    std::array<std::vector<alarms::AlarmRecord>, 2> alarms;
    std::array<std::vector<std::string>, 2> eventLines;
    std::array<std::string, 2> note;
    std::array<std::string, 2> fontName;
    std::array<std::vector<std::string>, 2> paths; // the list of event files
};

Versions makeVersions()
{
    Versions v;
    for (int k = 0; k < 2; ++k) {
        const std::string tag = k == 0 ? "old" : "new";
        for (int i = 0; i < 40 + 9 * k; ++i) {
            alarms::AlarmRecord r;
            r.TimeDays = "0" + std::to_string(i % 10) + ":1" + std::to_string(k) + ":00  0123456";
            r.Msg = tag + " alarm " + std::to_string(i);
            r.Run = k == 0 ? "" : "/usr/bin/true";
            r.Wav = "/sounds/" + tag + std::to_string(i) + ".wav";
            r.ShutDown = (i + k) % 7 == 0;
            v.alarms[static_cast<std::size_t>(k)].push_back(r);
        }
        for (int i = 0; i < 1500 + 300 * k; ++i)
            v.eventLines[static_cast<std::size_t>(k)].push_back("  08.03 " + tag + " event " + std::to_string(i));
        std::string note;
        for (int i = 0; note.size() < std::size_t{60000} + 7000 * static_cast<std::size_t>(k); ++i)
            note += tag + " note line " + std::to_string(i) + "\r\n";
        v.note[static_cast<std::size_t>(k)] = note;
    }
    v.fontName = {"Tahoma", "PT Serif Caption"};
    for (int k = 0; k < 2; ++k)
        for (int i = 1; i <= 17 + 6 * k; ++i)
            v.paths[static_cast<std::size_t>(k)].push_back("/home/user/события/" + std::string(k ? "новые" : "старые") +
                                                           " " + std::to_string(i) + ".txt");
    return v;
}

// Saves one file in one of its two contents, the way the program saves it.
class Saver {
public:
    Saver(fs::path dir, const Versions& versions)
        : dir_(std::move(dir)), versions_(versions), store_(dir_ / SettingsFileName), lists_(dir_ / ListsFileName)
    {
    }

    void save(Kind kind, int version)
    {
        const auto v = static_cast<std::size_t>(version);
        switch (kind) {
        case Alarms: alarms::SaveAlarms(dir_, versions_.alarms[v]); break;
        case Events: saveTextLines(dir_ / EventFileName, versions_.eventLines[v]); break;
        case Note: text::saveNote(dir_, versions_.note[v]); break;
        case Settings:
            if (!store_.setText(settings::AppKey, "FontName", versions_.fontName[v]))
                throw std::runtime_error("the settings store refused the value");
            break;
        case Lists: {
            // As the list window does: read at its showing, written whole at its closing.
            const events::StoredFileList shown = events::readFileListPassingOver(lists_, events::FileList::Dates);
            events::writeFileList(lists_, events::FileList::Dates, shown.storedCount, versions_.paths[v],
                                  shown.skipped, shown.names);
            break;
        }
        case KindCount: break;
        }
    }

private:
    fs::path dir_;
    const Versions& versions_;
    settings::RegFileStore store_;
    settings::RegFileStore lists_;
};

fs::path fileOf(const fs::path& dir, Kind kind)
{
    switch (kind) {
    case Alarms: return alarms::alarmFilePath(dir);
    case Events: return dir / EventFileName;
    case Note: return dir / text::NoteFileName;
    case Settings: return dir / SettingsFileName;
    case Lists: return dir / ListsFileName;
    case KindCount: break;
    }
    return {};
}

// The whole file, or nothing when there is no regular file to read.
std::optional<std::string> contentOf(const fs::path& file)
{
    std::string bytes;
    if (!readRegularFile(file, bytes))
        return std::nullopt;
    return bytes;
}

using State = std::array<int, KindCount>; // which content each file holds

// What a child that is told the state runs until it is killed: the saves in
// file order, each switching its file to the other content, one byte on the
// pipe for each finished save. Never returns.
[[noreturn]] void saveUntilKilled(const fs::path& dir, const Versions& versions, State state, int out)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto tell = [out](char c) {
        while (::write(out, &c, 1) < 0 && errno == EINTR) {
        }
    };
    try {
        Saver saver(dir, versions);
        tell('S');
        for (int i = 0;; i = (i + 1) % KindCount) {
            const auto kind = static_cast<Kind>(i);
            const int next = 1 - state[static_cast<std::size_t>(i)];
            saver.save(kind, next);
            state[static_cast<std::size_t>(i)] = next;
            tell('+');
        }
    } catch (const std::exception& e) {
        tell('E');
        std::cerr << "the child's save failed: " << e.what() << '\n';
    }
    ::_exit(3);
}

// Everything the child wrote on the pipe, read once the child is gone.
std::string drain(int in)
{
    std::string got;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return got;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

// Waits for the child's first byte; false when none came within the deadline.
bool awaitStart(int in, char& first)
{
    pollfd p{in, POLLIN, 0};
    int r;
    while ((r = ::poll(&p, 1, 10000)) < 0 && errno == EINTR) {
    }
    return r > 0 && ::read(in, &first, 1) == 1;
}

class KillDuringSave : public ::testing::Test {
protected:
    test::TempDir dir{"zor-kill"};
    Versions versions = makeVersions();
    std::array<std::array<std::string, 2>, KindCount> expected;

    // Lays down the starting files (the settings file with the other values
    // the program keeps), then takes each file's two contents from the saves
    // themselves and times rounds of the five saves.
    std::chrono::nanoseconds prepare()
    {
        {
            settings::RegFileStore store(dir / SettingsFileName);
            const std::vector<std::pair<std::string, std::string>> values = {
                {"Color", "clBtnHighlight"}, {"FontColor", "clNavy"}, {"FontName", versions.fontName[0]},
                {"FontSize", "10"},         {"FontBold", "0"},        {"FontItalik", "1"},
                {"NoClose", "1"},           {"NoImen", "0"},          {"days", "20"}};
            for (const auto& [name, text] : values)
                EXPECT_TRUE(store.setText(settings::AppKey, name, text));
            for (int i = 1; i <= 30; ++i)
                EXPECT_TRUE(store.setText(settings::AppKey + "\\Dates", "item" + std::to_string(i),
                                          "/home/user/events/dates" + std::to_string(i) + ".txt"));
        }
        {
            // The lists' file: the values and the other list around the one that is saved.
            settings::RegFileStore lists(dir / ListsFileName);
            EXPECT_TRUE(lists.setText(settings::AppKey, "days", "20"));
            for (int i = 1; i <= 5; ++i)
                EXPECT_TRUE(lists.setText(settings::AppKey + "\\Birthdays", "item" + std::to_string(i),
                                          "/home/user/birthdays" + std::to_string(i) + ".txt"));
            events::writeFileList(lists, events::FileList::Dates, 0, versions.paths[0]);
        }
        Saver saver(dir.path(), versions);
        for (const int version : {1, 0})
            for (int k = 0; k < KindCount; ++k) {
                saver.save(static_cast<Kind>(k), version);
                const std::optional<std::string> bytes = contentOf(fileOf(dir.path(), static_cast<Kind>(k)));
                EXPECT_TRUE(bytes && !bytes->empty()) << KindNames[static_cast<std::size_t>(k)];
                expected[static_cast<std::size_t>(k)][static_cast<std::size_t>(version)] = bytes.value_or("");
            }
        for (int k = 0; k < KindCount; ++k)
            EXPECT_NE(expected[static_cast<std::size_t>(k)][0], expected[static_cast<std::size_t>(k)][1]);

        constexpr int Rounds = 6; // even: every file ends on its first content
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < Rounds; ++round)
            for (int k = 0; k < KindCount; ++k)
                saver.save(static_cast<Kind>(k), 1 - round % 2);
        return (std::chrono::steady_clock::now() - start) / Rounds;
    }

    // Which of its two contents the file holds; nothing when it is neither.
    // The list of event files must besides read back as that list whole.
    std::optional<int> versionIn(Kind kind)
    {
        const std::optional<std::string> bytes = contentOf(fileOf(dir.path(), kind));
        for (int version = 0; version < 2; ++version)
            if (bytes && *bytes == expected[static_cast<std::size_t>(kind)][static_cast<std::size_t>(version)]) {
                if (kind == Lists) {
                    settings::RegFileStore lists(dir / ListsFileName);
                    if (events::readFileList(lists, events::FileList::Dates) !=
                        versions.paths[static_cast<std::size_t>(version)])
                        return std::nullopt;
                }
                return version;
            }
        return std::nullopt;
    }

    // Removes what the killed saves left half-made (their temporary files,
    // ".<name>.XXXXXX" beside the targets); how many there were. Anything
    // else beside the five files is a fault.
    int removeLeftovers()
    {
        int count = 0;
        for (const std::string& name : test::listDir(dir.path())) {
            bool known = false;
            for (int k = 0; k < KindCount; ++k) {
                const std::string target = fileOf(dir.path(), static_cast<Kind>(k)).filename().string();
                if (name == target)
                    known = true;
                else if (name.size() == target.size() + 8 && name.starts_with("." + target + ".")) {
                    fs::remove(dir / name);
                    known = true;
                    ++count;
                }
            }
            EXPECT_TRUE(known) << "unexpected file " << name;
        }
        return count;
    }
};

// Forks a child that saves (telling its progress on the descriptor it is
// given) until it is killed, kills it that long after it began saving, and
// gives what it told.
template <class Save>
void killWhileSaving(Save save, std::chrono::nanoseconds after, std::string& told)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        save(fds[1]);
    }
    ::close(fds[1]);
    char first = 0;
    const bool started = awaitStart(fds[0], first);
    if (started && first == 'S')
        std::this_thread::sleep_for(after);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    told = drain(fds[0]);
    ::close(fds[0]);
    ASSERT_TRUE(started && first == 'S') << "the child did not start saving";
    ASSERT_EQ(told.find('E'), std::string::npos) << "a save in the child failed";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The fewest kills that make a run worth its verdict, and the longest a
// loaded machine (a sanitizer build on two cores) is given to reach them.
constexpr int FewestKills = 100;
constexpr auto LongestKilling = std::chrono::seconds(90);

// Whether to kill once more: within the time allowed, or past it until the
// fewest kills are reached, but never beyond the longest time.
bool keepKilling(int kills, std::chrono::steady_clock::duration spent, std::chrono::steady_clock::duration allowed)
{
    if (spent >= LongestKilling)
        return false;
    return spent < allowed || kills < FewestKills;
}

TEST_F(KillDuringSave, EveryFileIsTheOldOrTheNewContentWhole)
{
    const std::chrono::nanoseconds round = prepare();
    ASSERT_FALSE(HasFailure());
    for (int k = 0; k < KindCount; ++k)
        ASSERT_EQ(versionIn(static_cast<Kind>(k)), 0);
    // Each file carries an attribute of the user's, which every save gives
    // the new file before its rename: no kill leaves a file without it.
    const auto attributeOf = [&](Kind kind) {
        char value[64] = {};
        const ssize_t n = ::getxattr(fileOf(dir.path(), kind).c_str(), "user.kept", value, sizeof value);
        return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
    };
    bool attributes = true;
    for (int k = 0; k < KindCount && attributes; ++k) {
        const char* name = KindNames[static_cast<std::size_t>(k)];
        attributes = ::setxattr(fileOf(dir.path(), static_cast<Kind>(k)).c_str(), "user.kept", name,
                                std::strlen(name), 0)
                     == 0;
        ASSERT_TRUE(attributes || errno == ENOTSUP) << std::strerror(errno);
    }

    // The kills land anywhere within about two rounds of saves after the
    // child has started; a few hundred of them, stopped early should a slow
    // machine take longer than the time allowed, but never before the
    // fewest that say anything (a loaded machine gets longer for those).
    constexpr int Kills = 400;
    const auto allowed = std::chrono::seconds(10);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, std::max<long long>(1, 2 * round.count()));
    std::cout << "one round of the five saves takes " << round.count() / 1000 << " us; seed " << seed << '\n';

    State state{};
    int kills = 0;
    int midSave = 0;     // kills that left a save's temporary file behind
    int savesDone = 0;   // saves the children finished in all
    int caughtNew = 0;   // kills after which the file being saved was already new
    const auto begin = std::chrono::steady_clock::now();
    while (kills < Kills && keepKilling(kills, std::chrono::steady_clock::now() - begin, allowed)) {
        std::string told;
        ASSERT_NO_FATAL_FAILURE(killWhileSaving(
            [&](int out) { saveUntilKilled(dir.path(), versions, state, out); },
            std::chrono::nanoseconds(delay(random)), told));
        ++kills;

        // What the finished saves made, and which file was being saved.
        const int done = static_cast<int>(told.size());
        savesDone += done;
        State after = state;
        for (int i = 0; i < done; ++i)
            after[static_cast<std::size_t>(i % KindCount)] ^= 1;
        const int saving = done % KindCount;
        for (int k = 0; k < KindCount; ++k) {
            const std::optional<int> found = versionIn(static_cast<Kind>(k));
            const auto ks = static_cast<std::size_t>(k);
            ASSERT_TRUE(found.has_value())
                << KindNames[ks] << " is neither content whole after kill " << kills << " (seed " << seed << ")";
            if (k == saving)
                caughtNew += *found != after[ks];
            else
                ASSERT_EQ(*found, after[ks]) << KindNames[ks] << " lost a finished save at kill " << kills;
            state[ks] = *found;
            if (attributes) {
                ASSERT_EQ(attributeOf(static_cast<Kind>(k)), KindNames[ks]) << "after kill " << kills;
            }
        }
        midSave += removeLeftovers() > 0;
    }

    std::cout << kills << " kills, " << midSave << " of them in the middle of writing a file, " << savesDone
              << " saves finished, " << caughtNew << " kills just after a save's rename; nothing torn\n";
    RecordProperty("kills", kills);
    EXPECT_GE(kills, FewestKills) << "too few kills in the time allowed";
    EXPECT_GT(midSave, 0) << "no kill landed while a file was being written";
}

// A child that saves the file in place, switching it between its two
// contents, one byte on the pipe for each finished save. Never returns.
[[noreturn]] void saveInPlaceUntilKilled(const fs::path& file, const std::array<std::string, 2>& contents,
                                         int version, int out)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto tell = [out](char c) {
        while (::write(out, &c, 1) < 0 && errno == EINTR) {
        }
    };
    try {
        tell('S');
        for (;;) {
            version = 1 - version;
            writeFileAtomically(file, contents[static_cast<std::size_t>(version)]);
            tell('+');
        }
    } catch (const std::exception& e) {
        tell('E');
        std::cerr << "the child's save failed: " << e.what() << '\n';
    }
    ::_exit(3);
}

// Two contents of about the given size, the new one longer (a save grows or
// shrinks the file in turn), every line numbered so that no mix passes for
// either.
std::array<std::string, 2> inPlaceContents(std::size_t size)
{
    std::array<std::string, 2> contents;
    for (std::size_t k = 0; k < 2; ++k)
        for (int i = 0; contents[k].size() < size + k * size / 7; ++i)
            contents[k] += (k ? "new line " : "old line ") + std::to_string(i) + "\r\n";
    return contents;
}

TEST(KillDuringInPlaceSave, TheRecoveryLeavesTheOldOrTheNewContentWhole)
{
    struct Case {
        const char* name;
        std::size_t size;
    };
    const Case cases[] = {{"40 KB", 40 << 10}, {"4 MB", 4 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PrivateDataHome data;
        test::TempDir dir{"zor-kill-in-place"};
        const fs::path file = dir / "linked.txt";
        const fs::path other = dir / "other-name.txt";
        const std::array<std::string, 2> contents = inPlaceContents(c.size);
        writeFileAtomically(file, contents[0]);
        fs::create_hard_link(file, other);

        constexpr int Timed = 4; // even: the file ends on its first content
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Timed; ++i)
            writeFileAtomically(file, contents[static_cast<std::size_t>(1 - i % 2)]);
        const auto oneSave = (std::chrono::steady_clock::now() - start) / Timed;
        ASSERT_EQ(test::readAll(file), contents[0]);

        constexpr int Kills = 300;
        const auto allowed = std::chrono::seconds(20);
        const unsigned seed = std::random_device{}();
        std::mt19937 random(seed);
        std::uniform_int_distribution<long long> delay(0, std::max<long long>(1, 2 * oneSave.count()));
        int version = 0;
        int kills = 0;
        int tornBefore = 0;   // kills that left the file neither content until the recovery
        int finished = 0;     // saves the recovery wrote in
        int copyCut = 0;      // kills while the recovery copy was being written
        const auto begin = std::chrono::steady_clock::now();
        while (kills < Kills && keepKilling(kills, std::chrono::steady_clock::now() - begin, allowed)) {
            std::string told;
            ASSERT_NO_FATAL_FAILURE(killWhileSaving(
                [&](int out) { saveInPlaceUntilKilled(file, contents, version, out); },
                std::chrono::nanoseconds(delay(random)), told));
            ++kills;

            const std::string before = test::readAll(file);
            tornBefore += before != contents[0] && before != contents[1];
            for (const std::string& name : test::listDir(recoveryFolder()))
                copyCut += name.starts_with(".");
            finished += finishInterruptedSaves();
            EXPECT_TRUE(test::listDir(recoveryFolder()).empty()) << "after kill " << kills;

            // Every finished save holds; the one under way is old or new whole.
            const int done = static_cast<int>(told.size());
            const int after = done % 2 == 0 ? version : 1 - version;
            const std::string now = test::readAll(file);
            const bool isOld = now == contents[static_cast<std::size_t>(after)];
            const bool isNew = now == contents[static_cast<std::size_t>(1 - after)];
            ASSERT_TRUE(isOld || isNew) << "torn after kill " << kills << " (seed " << seed << ")";
            version = isOld ? after : 1 - after;
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            ASSERT_EQ(st.st_nlink, 2u);
            ASSERT_TRUE(fs::equivalent(file, other));
        }
        std::cout << c.name << ": one save takes " << oneSave.count() / 1000 << " us; " << kills << " kills, "
                  << tornBefore << " left the file torn until the recovery, " << finished
                  << " saves finished by it, " << copyCut << " cut the recovery copy; nothing torn after it (seed "
                  << seed << ")\n";
        EXPECT_GE(kills, FewestKills) << "too few kills in the time allowed";
        EXPECT_GT(finished, 0) << "no kill landed between the recovery copy and the save's end";
    }
}

} // namespace
