#include "platform/core/TextFile.h"

#include "platform/core/AppError.h"
#include "tests/support/FileTimes.h"
#include "tests/support/TempDir.h"
#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

using namespace zor;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Writes with every link question answered yes.
void writeAgreed(const fs::path& path, const std::string& bytes)
{
    writeAskingAboutLinks([&] { writeFileAtomically(path, bytes); }, [](const fs::path&, const fs::path&) { return true; });
}

TEST(SplitTextLines, LineEnds)
{
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},       // LF then CR: two line ends, not one
        {"\r\r\n\n", {"", "", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {std::string("a\0b", 3), {"a"}},
        {std::string("a\r\n\0\r\nb", 7), {"a"}},
        {std::string("\0a", 2), {}},
        {"x\r", {"x"}},
        {std::string(100000, 'z') + "\nq", {std::string(100000, 'z'), "q"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTextLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

class TextFile : public testing::Test {
protected:
    void expectError(const std::function<void()>& f, const std::string& message)
    {
        try {
            f();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    TempDir dir;
};

TEST_F(TextFile, LoadOfWhatCannotBeReadNamesThePath)
{
    const fs::path missing = dir / "missing.txt";
    expectError([&] { loadTextLines(missing); }, "Cannot open file " + missing.string());
    expectError([&] { readFileBytes(dir.path()); }, "Cannot open file " + dir.path().string());
    expectError([&] { loadTextLines(dir.path()); }, "Cannot open file " + dir.path().string());
}

TEST_F(TextFile, SaveWritesCrLfAfterEveryLineAndLoadsBack)
{
    const fs::path file = dir / "notes.txt";
    const Lines lines = {"first", "", "\xC7\xEE\xF0\xFF"};
    saveTextLines(file, lines);
    EXPECT_EQ(test::readAll(file), "first\r\n\r\n\xC7\xEE\xF0\xFF\r\n");
    EXPECT_EQ(loadTextLines(file), lines);
    EXPECT_EQ(readFileBytes(file), test::readAll(file));

    saveTextLines(file, {});
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(test::readAll(file), "");
}

TEST_F(TextFile, FailedSaveLeavesEverythingAsItWas)
{
    // The parent is a regular file: nothing can be created below it.
    const fs::path plain = dir / "plain";
    test::writeAll(plain, "keep");
    const fs::path below = plain / "x.txt";
    expectError([&] { saveTextLines(below, {"a"}); }, "Cannot create file " + below.string());
    EXPECT_EQ(test::readAll(plain), "keep");

    // The target is a folder: the rename over it fails after the temp file was written.
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    test::writeAll(folder / "inside", "x");
    expectError([&] { writeFileAtomically(folder, "data"); }, "Cannot create file " + folder.string());
    EXPECT_EQ(test::listDir(folder), Lines{"inside"});

    // A link to a device: the device is never replaced by a file.
    const fs::path device = dir / "device";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0 || ::geteuid() != 0, true);
    if (fs::exists(device)) {
        const fs::path link = dir / "to-device";
        fs::create_symlink(device, link);
        expectError([&] { writeAgreed(link, "data"); }, "Cannot create file " + link.string());
        EXPECT_TRUE(fs::is_character_file(device));
        fs::remove(link);
        fs::remove(device);
    }

    EXPECT_EQ(test::listDir(dir.path()), (Lines{"folder", "plain"}));
}

// A full disk, played by the file size limit: the write of the temp file fails
// part way, and the old content must survive whole.
TEST_F(TextFile, WriteCutShortKeepsTheOldContent)
{
    const fs::path file = dir / "big.txt";
    test::writeAll(file, "old content");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        writeFileAtomically(file, std::string(100000, 'n'));
    } catch (const AppError& e) {
        threw = true;
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(test::readAll(file), "old content");
    EXPECT_EQ(test::listDir(dir.path()), Lines{"big.txt"});
}

// A link is written through only with consent for the file the question
// named: the link's chain is followed to that file, which is replaced, and
// every link stays a link.
TEST_F(TextFile, SaveThroughSymlinkNeedsConsentThenReplacesTheTargetAndKeepsTheLink)
{
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    const fs::path target = fs::canonical(dir.path()) / "real" / "data.txt";
    test::writeAll(target, "old");
    const fs::path link = dir / "links" / "data.txt";
    fs::create_symlink("../real/data.txt", link); // relative to the link's folder
    const fs::path chain = dir / "chain.txt";
    fs::create_symlink(link, chain);

    std::vector<std::pair<fs::path, fs::path>> asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const fs::path& l, const fs::path& t) {
            asked.emplace_back(l, t);
            return yes;
        };
    };
    try {
        writeAskingAboutLinks([&] { saveTextLines(chain, {"new"}); }, answer(false));
        ADD_FAILURE() << "written through a link without consent";
    } catch (const LinkedPathError& e) {
        EXPECT_EQ(e.link(), chain);
        EXPECT_EQ(e.target(), target);
        EXPECT_EQ(std::string(e.what()),
                  "Файл не записан: путь «" + chain.string() + "» указывает на «" + target.string() + "»");
    }
    EXPECT_EQ(test::readAll(target), "old");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(chain, target));

    // Consent for another file is no consent for this one.
    {
        LinkWriteConsent elsewhere(chain, dir / "real" / "other.txt");
        EXPECT_THROW(saveTextLines(chain, {"new"}), LinkedPathError);
    }
    writeAskingAboutLinks([&] { saveTextLines(chain, {"new"}); }, answer(true));
    EXPECT_TRUE(fs::is_symlink(chain));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readAll(target), "new\r\n");
    EXPECT_EQ(test::listDir(dir / "real"), Lines{"data.txt"});
    EXPECT_EQ(test::listDir(dir / "links"), Lines{"data.txt"});

    // A link to a file not yet there makes that file.
    const fs::path dangling = dir / "dangling.txt";
    fs::create_symlink(dir / "real" / "later.txt", dangling);
    EXPECT_THROW(writeFileAtomically(dangling, "made"), LinkedPathError);
    EXPECT_FALSE(fs::exists(dir / "real" / "later.txt"));
    writeAgreed(dangling, "made");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(test::readAll(dir / "real" / "later.txt"), "made");

    // A link to itself names no file to write, whatever the answer.
    const fs::path loop = dir / "loop.txt";
    fs::create_symlink("loop.txt", loop);
    EXPECT_THROW(writeAgreed(loop, "x"), AppError);
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(TextFile, SaveKeepsPermissionsOrGivesTheUsualOnes)
{
    const fs::path file = dir / "private.txt";
    test::writeAll(file, "x");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    saveTextLines(file, {"y"});
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t oldMask = ::umask(027);
    const fs::path fresh = dir / "fresh.txt";
    saveTextLines(fresh, {"z"});
    ::umask(oldMask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u); // 0666 less the umask, not the temp file's 0600
    EXPECT_EQ(test::listDir(dir.path()), (Lines{"fresh.txt", "private.txt"}));
}

// A shared file stays shared: a save gives it back its group, mode and owner,
// and a file with further hard links stays one file with all of them.
TEST_F(TextFile, SaveKeepsGroupOwnerAndHardLinks)
{
    const fs::path file = dir / "shared.txt";
    test::writeAll(file, "old");
    // A group other than the user's own that this user may give: any for
    // root, else one of the user's further groups.
    std::optional<gid_t> other;
    if (::geteuid() == 0) {
        other = 4;
    } else {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != ::getegid())
                other = groups[i];
    }
    if (other) {
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), *other), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    saveTextLines(file, {"new"});
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(test::readAll(file), "new\r\n");
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);

    const fs::path second = dir / "second-name.txt";
    fs::create_hard_link(file, second);
    writeFileAtomically(second, "both");
    EXPECT_EQ(test::readAll(file), "both");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_TRUE(fs::equivalent(file, second));
    EXPECT_EQ(test::listDir(dir.path()), (Lines{"second-name.txt", "shared.txt"}));
}

TEST_F(TextFile, ReadOnlyFileIsNotWritten)
{
    const fs::path file = dir / "samples.txt";
    test::writeAll(file, "kept");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    try {
        saveTextLines(file, {"lost"});
        ADD_FAILURE() << "a read-only file was written";
    } catch (const ReadOnlyFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Файл только для чтения: " + file.string());
    }
    EXPECT_EQ(test::readAll(file), "kept");
    EXPECT_EQ(test::listDir(dir.path()), Lines{"samples.txt"});
}

// A folder that takes no new files (the package's own, a shared one) may
// still hold a file the user may write: that file is written in place.
TEST_F(TextFile, WritableFileInAClosedFolderIsWrittenInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may create files in any folder";
    const fs::path folder = dir / "closed";
    fs::create_directory(folder);
    const fs::path file = folder / "Dates.txt";
    test::writeAll(file, "a much longer old content");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    saveTextLines(file, {"short"});
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(test::readAll(file), "short\r\n");
    EXPECT_EQ(test::listDir(folder), Lines{"Dates.txt"});
}

// What tells the version that was read from the one a save would replace.
TEST_F(TextFile, IdentityChangesWithEveryWriteAndSwap)
{
    const fs::path file = dir / "events.txt";
    test::writeAll(file, "one\r\n");
    std::string bytes;
    FileIdentity read;
    ASSERT_TRUE(readRegularFile(file, bytes, &read));
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read, identifyFile(file));
    EXPECT_EQ(read.size, 5u);

    const FileIdentity saved = saveTextLines(file, {"two"});
    EXPECT_NE(saved, read);
    EXPECT_EQ(saved, identifyFile(file));

    // Another program appends: same file, other length.
    test::writeAll(file, "two\r\nthree\r\n");
    EXPECT_NE(identifyFile(file), saved);

    // Rewritten in place to the same length, its content time put back:
    // only the status time tells.
    const FileIdentity appended = identifyFile(file);
    ASSERT_TRUE(test::waitPastStatusTime(file));
    test::rewriteKeepingTimes(file, "owt\r\neerht\r\n");
    const FileIdentity rewritten = identifyFile(file);
    ASSERT_EQ(rewritten.size, appended.size);
    ASSERT_EQ(rewritten.modifiedNs, appended.modifiedNs);
    EXPECT_NE(rewritten, appended);

    // The path swapped for a link to another file of the same content.
    const FileIdentity before = identifyFile(file);
    const fs::path elsewhere = dir / "elsewhere.txt";
    test::writeAll(elsewhere, test::readAll(file));
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    EXPECT_NE(identifyFile(file), before);
    EXPECT_EQ(identifyFile(file), identifyFile(elsewhere));

    EXPECT_FALSE(identifyFile(dir / "missing").exists);
    EXPECT_FALSE(identifyFile(dir.path()).exists);
    EXPECT_FALSE(readRegularFile(dir / "missing", bytes, &read));
    EXPECT_FALSE(read.exists);
}

TEST_F(TextFile, FileExistsOnlyForFiles)
{
    const fs::path file = dir / "f.txt";
    test::writeAll(file, "");
    fs::create_directory(dir / "sub");
    fs::create_symlink(file, dir / "to-file");
    fs::create_symlink(dir / "sub", dir / "to-dir");
    fs::create_symlink(dir / "nothing", dir / "to-nothing");

    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(dir / "to-file"));
    EXPECT_FALSE(fileExists(dir / "sub"));
    EXPECT_FALSE(fileExists(dir / "to-dir"));
    EXPECT_FALSE(fileExists(dir / "to-nothing"));
    EXPECT_FALSE(fileExists(dir / "missing"));
    EXPECT_FALSE(fileExists(file / "below"));
}

// Whatever stands at the path, every reader returns at once: what is not a
// regular file cannot be opened, and a link to a regular file still reads.
TEST_F(TextFile, ReadersTakeWhatIsNotARegularFileAsUnreadableAndNeverWait)
{
    const auto joined = [](const Lines& lines) {
        std::string out;
        for (const std::string& l : lines)
            out += l + "|";
        return out;
    };
    const auto outcomes = [&](const fs::path& p) {
        return std::vector<std::optional<std::string>>{
            test::runWithDeadline([&] { return readFileBytes(p); }),
            test::runWithDeadline([&] { return joined(loadTextLines(p)); }),
            test::runWithDeadline([&] {
                std::string bytes = "old";
                const bool read = readRegularFile(p, bytes);
                return std::to_string(read) + " " + bytes;
            }),
            test::runWithDeadline([&] { return std::to_string(RegularFileReader(p).ok()); }),
        };
    };

    std::vector<test::OddFile> cases = test::oddFiles();
    cases.push_back({"/dev/zero itself", nullptr});
    for (const test::OddFile& odd : cases) {
        SCOPED_TRACE(odd.name);
        fs::path p = "/dev/zero";
        if (odd.make) {
            p = dir / "odd";
            fs::remove_all(p.string() + ".target");
            fs::remove_all(p);
            if (!odd.make(p)) {
                std::cout << "cannot make a " << odd.name << " here; not tried\n";
                continue;
            }
        }
        const std::string error = "exception: Cannot open file " + p.string();
        const std::vector<std::optional<std::string>> expected = {error, error, "0 ", "0"};
        EXPECT_EQ(outcomes(p), expected);
    }

    const fs::path real = dir / "real.txt";
    test::writeAll(real, "a\r\nb");
    fs::create_symlink(real, dir / "link.txt");
    const std::vector<std::optional<std::string>> expected = {"a\r\nb", "a|b|", "1 a\r\nb", "1"};
    EXPECT_EQ(outcomes(dir / "link.txt"), expected);
}

class StaleTemps : public TextFile {
protected:
    // A file in the folder, last written the given time ago.
    void plant(const std::string& name, std::chrono::seconds age)
    {
        const fs::path p = dir / name;
        test::writeAll(p, "half a save");
        const auto when = fs::file_time_type::clock::now() - age;
        fs::last_write_time(p, when);
    }
};

TEST_F(StaleTemps, SaveRemovesOnlyItsOwnTempFilesOlderThanAMinute)
{
    using namespace std::chrono_literals;
    test::writeAll(dir / "Zam", "old");
    plant(".Zam.a1B2c3", 61s);      // a killed save of Zam
    plant(".Zam.ZZZZZZ", 3600s);    // another
    plant(".Zam.d4E5f6", 5s);       // a save that may still be under way
    plant(".Zam.ab", 3600s);        // not the pattern: too short
    plant(".Zam.abcdefg", 3600s);   // too long
    plant(".Zam.ab-def", 3600s);    // not letters and digits only
    plant("Zam.abcdef", 3600s);     // no leading dot
    plant(".Bud.dat.abcdef", 3600s); // the temp of another file
    plant(".Zam.txt.abcdef", 3600s); // of Zam.txt, not of Zam
    fs::create_directory(dir / ".Zam.folder");
    fs::last_write_time(dir / ".Zam.folder", fs::file_time_type::clock::now() - 3600s);

    saveTextLines(dir / "Zam", {"new"});
    EXPECT_EQ(test::readAll(dir / "Zam"), "new\r\n");
    EXPECT_EQ(test::listDir(dir.path()), (Lines{".Bud.dat.abcdef", ".Zam.ab", ".Zam.ab-def", ".Zam.abcdefg",
                                                ".Zam.d4E5f6", ".Zam.folder", ".Zam.txt.abcdef", "Zam",
                                                "Zam.abcdef"}));
}

TEST_F(StaleTemps, ThroughALinkTheTargetsTempFilesGoAndALinkNamedLikeOneStays)
{
    using namespace std::chrono_literals;
    fs::create_directory(dir / "real");
    test::writeAll(dir / "real" / "data.txt", "old");
    fs::create_symlink("real/data.txt", dir / "data.txt");
    test::writeAll(dir / "real" / ".data.txt.Q1w2E3", "killed");
    fs::last_write_time(dir / "real" / ".data.txt.Q1w2E3", fs::file_time_type::clock::now() - 120s);
    // A link is not a temp file this program made, whatever its name.
    fs::create_symlink("data.txt", dir / "real" / ".data.txt.LINK00");
    ::timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "real" / ".data.txt.LINK00").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);

    writeAgreed(dir / "data.txt", "new");
    EXPECT_EQ(test::readAll(dir / "real" / "data.txt"), "new");
    EXPECT_EQ(test::listDir(dir / "real"), (Lines{".data.txt.LINK00", "data.txt"}));
}

} // namespace

namespace {

long peakRssKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// The stated length is no measure of what a read needs: a sparse file states
// gigabytes it does not hold, a file of /proc states nothing yet holds bytes.
// A read that stops at the first NUL: only the bytes before it count against
// the cap, whatever length the file states.
TEST_F(TextFile, AReadThatStopsAtANulKeepsWhatComesBeforeIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t sparseTo; // the file stated this long; 0: as written
        std::uint64_t cap;
        ReadOutcome outcome;
        std::string read;
        bool cut;
    };
    const Case cases[] = {
        {"no NUL", "ab\r\ncd", 0, 100, ReadOutcome::Read, "ab\r\ncd", false},
        {"NUL in the middle", std::string("ab\0cd", 5), 0, 100, ReadOutcome::Read, "ab", true},
        {"NUL first", std::string("\0ab", 3), 0, 100, ReadOutcome::Read, "", true},
        {"just the cap before the NUL", std::string("0123456789\0x", 12), 0, 10, ReadOutcome::Read, "0123456789", true},
        {"over the cap before the NUL", std::string("0123456789x\0", 12), 0, 10, ReadOutcome::TooLarge, "", false},
        {"over the cap, no NUL", "0123456789x", 0, 10, ReadOutcome::TooLarge, "", false},
        {"2 GB of zeros after a line", "start\r\n", std::uint64_t(2) << 30, 10, ReadOutcome::Read, "start\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "f.txt";
        test::writeAll(file, c.bytes);
        if (c.sparseTo)
            fs::resize_file(file, c.sparseTo);
        std::string bytes = "old";
        FileIdentity read;
        bool cut = !c.cut;
        EXPECT_EQ(readRegularFileUpTo(file, bytes, c.cap, &read, &cut), c.outcome);
        EXPECT_EQ(bytes, c.read);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(read.exists, c.outcome == ReadOutcome::Read);
        fs::remove(file);
    }
}

TEST_F(TextFile, WholeFileReadsGrowWithWhatArrivesUpToTheirCap)
{
    const fs::path sparse = dir / "sparse.txt";
    test::writeAll(sparse, "start\r\n");
    fs::resize_file(sparse, std::uint64_t(2) << 30);
    std::string bytes = "old";
    FileIdentity read;
    const long before = peakRssKb();
    EXPECT_FALSE(readRegularFile(sparse, bytes, &read));
    EXPECT_LT(peakRssKb() - before, 16 * 1024) << "kB more at the peak";
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(read.exists);
    EXPECT_EQ(readRegularFileUpTo(sparse, bytes, (std::uint64_t(2) << 30) - 1, &read), ReadOutcome::TooLarge);

    // Just within the cap and just over it, by the stated length.
    const fs::path small = dir / "small.txt";
    test::writeAll(small, "0123456789");
    EXPECT_EQ(readRegularFileUpTo(small, bytes, 10, &read), ReadOutcome::Read);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(readRegularFileUpTo(small, bytes, 9, &read), ReadOutcome::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(read.exists);

    // Stated empty, yet bytes arrive: read whole, or refused once past the cap.
    const fs::path status = "/proc/self/status";
    ASSERT_EQ(fs::file_size(status), 0u);
    ASSERT_TRUE(readRegularFile(status, bytes));
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_EQ(readRegularFileUpTo(status, bytes, 100), ReadOutcome::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(readRegularFileUpTo(dir / "missing", bytes, 100), ReadOutcome::Failed);
}
