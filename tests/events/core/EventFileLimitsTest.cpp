// Files over the limits: the scans pass them over and note them, the event
// list window's load refuses them naming the file; at the limits they are
// read as usual.

#include "events/core/EventFileLimits.h"
#include "events/core/EditedEventFile.h"
#include "events/core/Scans.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zor::events;
using namespace zor::events::test;

namespace {

constexpr auto Mar10 = ymd(2004, 3, 10);

class EventFileLimitsTest : public EventFilesTest {
protected:
    void SetUp() override
    {
        EventFilesTest::SetUp();
        takeTooLargeFiles();
    }
    void TearDown() override
    {
        takeTooLargeFiles();
        EventFilesTest::TearDown();
    }

    // A file whose first line is today's event for both kinds of scan,
    // followed by further copies of it until it has lines lines.
    std::string fileOfLines(const char* name, std::size_t lines, const std::string& line) const
    {
        std::string bytes;
        bytes.reserve(lines * (line.size() + 2));
        for (std::size_t i = 0; i < lines; ++i)
            bytes.append(line).append("\r\n");
        return writeBytes(name, bytes);
    }

    // A file that states size bytes: today's event, then a hole of zeros.
    std::string sparseFile(const char* name, std::uint64_t size, const std::string& line) const
    {
        const std::string path = writeBytes(name, line + "\r\n");
        std::filesystem::resize_file(path, size);
        return path;
    }
};

// How many entries wait; the list is emptied.
std::size_t drainEntries()
{
    const std::size_t n = StructCount();
    DiscardingPane sink;
    PrintDates(sink, 0);
    return n;
}

struct ScanKind {
    const char* name;
    std::string line; // today's event in this kind's file
    std::function<void(const std::string&)> scan;
};

std::vector<ScanKind> scanKinds(const std::filesystem::path& dir)
{
    return {
        {"dates", cp("  10.03 Праздник"), [](const std::string& p) { ScanDates(Mar10, 20, p); }},
        {"birthdays", cp("10.03 Маши"), [dir](const std::string& p) { ScanBirth(Mar10, 20, p, dir, false); }},
    };
}

TEST_F(EventFileLimitsTest, ScansPassOverAFileJustOverALimitAndNoteItOnce)
{
    for (const ScanKind& kind : scanKinds(dir())) {
        SCOPED_TRACE(kind.name);
        const std::string atLines = fileOfLines("at-lines.txt", MaxEventFileLines, kind.line);
        const std::string overLines = fileOfLines("over-lines.txt", MaxEventFileLines + 1, kind.line);
        const std::string atBytes = sparseFile("at-bytes.txt", MaxEventFileBytes, kind.line);
        const std::string overBytes = sparseFile("over-bytes.txt", MaxEventFileBytes + 1, kind.line);

        kind.scan(atLines);
        EXPECT_EQ(drainEntries(), MaxEventFileLines);
        kind.scan(atBytes); // the zeros after the line are no line end: one long line, cut as always
        EXPECT_NE(drainEntries(), 0u);
        EXPECT_TRUE(takeTooLargeFiles().empty());

        kind.scan(overLines);
        kind.scan(overBytes);
        EXPECT_EQ(drainEntries(), 0u);
        EXPECT_EQ(takeTooLargeFiles(), (std::vector<std::string>{overLines, overBytes}));
        EXPECT_TRUE(takeTooLargeFiles().empty()); // taken once
    }
}

TEST_F(EventFileLimitsTest, TheListWindowsLoadRefusesAFileOverALimitNamingIt)
{
    const std::string line = cp("10.03 Маши");
    const std::string overLines = fileOfLines("over-lines.txt", MaxEventFileLines + 1, line);
    // Real bytes past the limit, in lines of 1,000 bytes: the lines are few.
    const std::string longLine(998, 'x');
    const std::string overBytes = fileOfLines("over-bytes.txt", MaxEventFileBytes / 1000 + 1, longLine);
    for (const std::string& path : {overLines, overBytes}) {
        SCOPED_TRACE(path);
        EditedEventFile file;
        try {
            file.load(path, SortMode::Birthdays);
            ADD_FAILURE() << "loaded";
        } catch (const EventFileTooLarge& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Файл «" + path + "» слишком велик (больше 64 МБ или 500 000 строк): он не открыт");
        }
        EXPECT_TRUE(file.lines().empty());
        EXPECT_FALSE(file.whole());
        EXPECT_THROW(file.save(), zor::AppError);
    }

    EditedEventFile atLimit;
    EXPECT_EQ(atLimit.load(fileOfLines("at-lines.txt", MaxEventFileLines, line), SortMode::Birthdays),
              EditedEventFile::Load::Whole);
    EXPECT_EQ(atLimit.lines().size(), MaxEventFileLines);
}

TEST_F(EventFileLimitsTest, ASparseFileOfZerosIsCutAtItsFirstByteNotReadWhole)
{
    // 2 GB stated, nothing held: the load stops at the first NUL.
    const std::string path = sparseFile("sparse.txt", std::uint64_t(2) << 30, cp("10.03 Маши"));
    EditedEventFile file;
    EXPECT_EQ(file.load(path, SortMode::Birthdays), EditedEventFile::Load::CutAtNul);
    EXPECT_EQ(file.lines(), std::vector<std::string>{cp("10.03 Маши")});
}

TEST_F(EventFileLimitsTest, LinesAreCountedAsTheyAreSplit)
{
    for (const std::string& bytes :
         {std::string(), std::string("a"), std::string("a\r\n"), std::string("a\r\rb"), std::string("\n\n"),
          std::string("a\r\nb\n\rc"), std::string("a\nb\0c\nd", 7), std::string("\0", 1), std::string("a\r")}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(countTextLines(bytes), zor::splitTextLines(bytes).size());
    }
}

} // namespace
