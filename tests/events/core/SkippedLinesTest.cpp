#include "events/core/SkippedLines.h"

#include "EventTestSupport.h"
#include "events/core/Scans.h"

#include <gtest/gtest.h>

using namespace zor::events;
using namespace zor::events::test;

namespace {

class SkippedLinesTest : public EventFilesTest {};

constexpr auto Mar10 = ymd(2004, 3, 10);

// What the event list window marks counts, up to the first empty line, where
// the scans stop; a line read, a name day left out and a line below the
// empty one do not.
TEST_F(SkippedLinesTest, TheScansCountTheLinesTheyCannotReadUpToTheFirstEmptyLine)
{
    const std::string dates = writeText("dates.txt", "  12.03 a\r\n32.01 b\r\nXy01.01 c\r\n12.03 d\r\n"
                                                     "  12.03.19xx e\r\n\r\n32.01 after\r\nzz\r\n");
    const std::string births = writeText("births.txt", "11.03 a\r\n31.04 name day\r\n5.11 b\r\n11.03.1990\r\nc\r\n");
    ScanDates(Mar10, 20, dates);
    ScanBirth(Mar10, 20, births, dir(), true);
    ScanBirth(Mar10, 20, births, dir(), false);
    const std::vector<SkippedLines> expected{
        {dates, FileList::Dates, 3},
        {births, FileList::Birthdays, 2},
    };
    EXPECT_EQ(takeSkippedLines(), expected); // the second scan of the same file is not noted again
    EXPECT_EQ(takeEntries().size(), 5u);
    EXPECT_TRUE(takeSkippedLines().empty());

    // A file read whole, a missing one and one scanned with nothing to select
    // note nothing.
    ScanDates(Mar10, 20, writeText("good.txt", "  12.03 a\r\n12.03.1990 b\r\nПн15.03 c\r\n"));
    ScanDates(Mar10, 20, (dir() / "missing.txt").string());
    ScanDates(Mar10, -1, dates);
    EXPECT_TRUE(takeSkippedLines().empty());
}

// The same file in both lists is told for each.
TEST_F(SkippedLinesTest, AFileInBothListsIsNotedForEach)
{
    const std::string file = writeText("both.txt", "zz\r\n");
    ScanDates(Mar10, 20, file);
    ScanBirth(Mar10, 20, file, dir(), false);
    const std::vector<SkippedLines> expected{{file, FileList::Dates, 1}, {file, FileList::Birthdays, 1}};
    EXPECT_EQ(takeSkippedLines(), expected);
}

} // namespace
