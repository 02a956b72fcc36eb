// The scans in slices: whatever the size of the steps, a scan adds and notes
// exactly what the scan in one go does; a file that changes between steps
// is read as one version; a birthday file's bare name keeps meaning the
// program's folder whatever the current directory becomes meanwhile.

#include "events/core/EventFileLimits.h"
#include "events/core/Scans.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace zor::events;
using namespace zor::events::test;

namespace {

constexpr auto Mar10 = ymd(2004, 3, 10);
constexpr std::int32_t EveryDate = 366;

// Everything a scan leaves behind.
struct Outcome {
    std::vector<Entry> entries;
    std::vector<SkippedLines> skipped;
    std::vector<std::string> tooLarge;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os << o.entries.size() << " entries:";
    for (const Entry& e : o.entries)
        os << ' ' << e;
    os << "; " << o.skipped.size() << " noted skipping:";
    for (const SkippedLines& s : o.skipped)
        os << ' ' << s.count;
    return os << "; " << o.tooLarge.size() << " noted too large";
}

Outcome takeOutcome()
{
    return {takeEntries(), takeSkippedLines(), takeTooLargeFiles()};
}

struct FileCase {
    const char* name;
    bool birthdays;
    bool noImen;
    std::string bytes;
};

std::vector<FileCase> fileCases()
{
    const std::string bom(zor::utf8Bom);
    return {
        {"dates, Windows-1251", false, false,
         cp("  12.03 Концерт\r\n  xx.03 плохо\r\nПн15.03 Подвижный\r\nЯя15.03 неизвестный день\r\n"
            "  29.02.2001 без дня\r\n  14.03 ")
             + std::string(420, '\xE4') + cp("\r\n  15.03.1990 Годовщина\r\n")},
        {"dates, UTF-8 with the mark, a character cut at the line limit", false, false,
         bom + "  12.03 Салют 🎉\n  13.03 " + std::string(390, 'x') + "🎉 хвост\n  bad\nВт16.03 Ёлка\n"},
        {"dates, Windows-1251 after the mark", false, false, bom + cp("  12.03 Ёлка\r\n  ab Бал\r\n")},
        {"birthdays, UTF-8, name days left out", true, true,
         "11.03 Маши\r\n12.03.1980 Ивана 🎂\r\n1x.03 плохо\r\n13.03 Оли\r\n12.03.19x0 Пети\r\n"},
        {"birthdays, Windows-1251 ended by byte 1A", true, false,
         cp("11.03 Маши\r\n12.03.1980 Ивана\r\nплохо\r\n") + "\x1A" + cp("13.03 Оли\r\n")},
        {"birthdays, a lone CR, ended by an empty line", true, false,
         cp("11.03 Маши\r12.03 Пети\r\n\r\n14.03 Оли\r\n")},
    };
}

FileScan makeScan(const FileCase& c, const std::string& path, const std::filesystem::path& dataDir)
{
    return c.birthdays ? birthScan(Mar10, EveryDate, path, dataDir, c.noImen) : dateScan(Mar10, EveryDate, path);
}

// Steps the scan to its end with the budget; the number of steps.
std::size_t runInSteps(FileScan& scan, std::size_t budget, std::size_t mostSteps)
{
    std::size_t steps = 1;
    while (!scan.step(budget) && steps <= mostSteps)
        ++steps;
    EXPECT_TRUE(scan.done()) << "the scan did not end within " << mostSteps << " steps";
    EXPECT_TRUE(scan.step(budget)) << "a scan that ended began again";
    return steps;
}

class FileScanTest : public EventFilesTest {
protected:
    void SetUp() override
    {
        EventFilesTest::SetUp();
        takeTooLargeFiles();
    }
};

// Slices of a byte or a few end inside a line and inside a character of
// two (Cyrillic in UTF-8) or four bytes (carried ones).
TEST_F(FileScanTest, SlicesOfAnySizeAddAndNoteWhatTheWholeScanDoes)
{
    const std::size_t budgets[] = {1, 2, 3, 5, 7, 64, 399, 4096, WholeScan};
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = writeBytes("events.txt", c.bytes);
        makeScan(c, path, dir()).run();
        const Outcome whole = takeOutcome();
        ASSERT_FALSE(whole.entries.empty());
        for (const std::size_t budget : budgets) {
            SCOPED_TRACE("a step of " + std::to_string(budget) + " bytes");
            FileScan scan = makeScan(c, path, dir());
            const std::size_t steps = runInSteps(scan, budget, 100 * c.bytes.size());
            EXPECT_EQ(takeOutcome(), whole);
            // Reading alone takes a step for every budget's worth of bytes.
            if (budget == WholeScan)
                EXPECT_EQ(steps, 1u);
            else
                EXPECT_GE(steps, c.bytes.size() / budget);
        }
    }
    // Some case above skips lines, or the notes would go unchecked.
    for (const FileCase& c : fileCases()) {
        makeScan(c, writeBytes("events.txt", c.bytes), dir()).run();
        if (!takeOutcome().skipped.empty())
            return;
    }
    ADD_FAILURE() << "no case skips a line";
}

TEST_F(FileScanTest, AFileFoundTooLargeInSlicesAddsNothing)
{
    std::string bytes;
    for (std::size_t i = 0; i <= MaxEventFileLines; ++i)
        bytes += "11.03 a\n";
    const std::string path = writeBytes("large.txt", bytes);
    FileScan scan = birthScan(Mar10, EveryDate, path, dir(), false);
    runInSteps(scan, 4093, bytes.size()); // steps that end inside lines
    EXPECT_EQ(takeOutcome(), (Outcome{{}, {}, {path}}));
}

// A change found once the file's end is read makes the scan read it again
// from the start; what it reads once the bytes are in stays as it was.
TEST_F(FileScanTest, AFileChangedBetweenStepsIsScannedAsOneVersion)
{
    const std::string before = cp("  12.03 Старый\r\n  13.03 Прежний\r\n");
    const std::string after = cp("  14.03 Новое событие\r\n");
    struct Change {
        const char* name;
        std::size_t stepsBefore; // of one byte, but for the last: the whole file read
        std::function<bool(const std::filesystem::path&)> change; // false: the system refused it
        const std::string* expected; // nothing: the file is gone
    };
    const auto replace = [&](const std::filesystem::path& p) {
        writeBytes("new.txt", after);
        std::error_code ec;
        std::filesystem::rename(dir() / "new.txt", p, ec);
        return !ec;
    };
    const auto rewrite = [&](const std::filesystem::path& p) {
        writeBytes(p.filename(), after);
        return true;
    };
    // Where a removed file's name stays until its last reader closes it
    // (Windows without POSIX deletes), the removal is not made yet.
    const auto remove = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::remove(p) && !std::filesystem::exists(p, ec) && !ec;
    };
    const Change changes[] = {
        {"replaced while read", 3, replace, &after},
        {"rewritten in place while read", 3, rewrite, &after},
        {"removed while read", 3, remove, nullptr},
        {"replaced once read", 0, replace, &before},
    };
    std::string path;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        path = writeBytes("expected.txt", c.expected ? *c.expected : std::string());
        ScanDates(Mar10, EveryDate, path);
        const Outcome expected = takeOutcome();
        path = writeBytes("events.txt", before);
        FileScan scan = dateScan(Mar10, EveryDate, path);
        if (c.stepsBefore == 0)
            scan.step(2 * before.size() + 2); // read and told apart, a line or so handled
        for (std::size_t i = 0; i < c.stepsBefore; ++i)
            ASSERT_FALSE(scan.step(1));
        if (!c.change(path)) {
#ifdef _WIN32
            continue; // Windows refuses to replace a file that is open, though shared for deletion,
                      // and may keep a removed one's name until it is closed
#else
            FAIL() << "the change could not be made";
#endif
        }
        scan.run();
        Outcome got = takeOutcome();
        for (auto& s : got.skipped)
            s.path = "expected.txt";
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.entries.empty(), c.expected == nullptr);
    }
}

TEST_F(FileScanTest, ABirthdayFilesBareNameMeansTheDataFolderAcrossSteps)
{
    const std::filesystem::path dataDir = dir() / "data";
    const std::filesystem::path elsewhere = dir() / "elsewhere";
    writeText("data/births.txt", "11.03 Маши\r\n");
    writeText("elsewhere/births.txt", "12.03 Пети\r\n");
    zor::test::CurrentDir cwd(elsewhere);
    ASSERT_TRUE(cwd.ok());

    FileScan scan = birthScan(Mar10, EveryDate, "births.txt", dataDir, false);
    EXPECT_EQ(std::filesystem::current_path(), elsewhere) << "the folder was changed before the first step";
    ASSERT_FALSE(scan.step(1));
    EXPECT_EQ(std::filesystem::current_path(), dataDir);
    // Another scan moves the current directory, and the file changes, so it is opened again.
    std::filesystem::current_path(elsewhere);
    writeText("data/births.txt", "13.03 Оли и Коли\r\n");
    runInSteps(scan, 1, 1000);
    EXPECT_EQ(takeEntries(), (std::vector<Entry>{{"Через 3 дня  Оли и Коли", 3}}));
}

} // namespace
