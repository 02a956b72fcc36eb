// The sample event files read through the real scans: over a whole year every
// line yields exactly one entry, so no line of them is unreadable and none
// ends a file's scan early.

#include "events/core/DateLine.h"
#include "events/core/Scans.h"
#include "platform/core/TextFile.h"
#include "tests/events/core/EventTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

using namespace zor::events;
using namespace zor::events::test;

namespace {

std::vector<std::string> sampleLines(const char* name)
{
    return zor::loadTextLines(std::filesystem::path(ZOR_DATA_DIR) / name);
}

struct Window {
    std::chrono::year_month_day today;
    std::int32_t lookAhead;
};

// Both take in a 29 February: a whole leap year, and a year from 1 March
// that crosses New Year, stretched to 400 days since a feast counted from
// Easter may come again 13 months on (2023's Масленица, past on 1 March,
// next falls on 11 March 2024).
const Window Windows[] = {{ymd(2024, 1, 1), 365}, {ymd(2023, 3, 1), 400}};

class SampleFilesScanTest : public EventFilesTest {
protected:
    // Scans the bytes as the named kind of file; the entries found.
    std::vector<Entry> scan(bool birthdays, const Window& w, const std::string& bytes)
    {
        const std::string path = writeBytes("scanned.txt", bytes);
        if (birthdays)
            ScanBirth(w.today, w.lookAhead, path, dir(), false);
        else
            ScanDates(w.today, w.lookAhead, path);
        return takeEntries();
    }

    void expectEveryLineReadOnce(bool birthdays, const char* name)
    {
        const std::vector<std::string> lines = sampleLines(name);
        ASSERT_GE(lines.size(), 5u);
        const std::string whole = zor::readFileBytes(std::filesystem::path(ZOR_DATA_DIR) / name);
        for (const Window& w : Windows) {
            SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(w.today.year()) << '-'
                                            << static_cast<unsigned>(w.today.month()) << '-'
                                            << static_cast<unsigned>(w.today.day()));
            EXPECT_EQ(scan(birthdays, w, whole).size(), lines.size());
            for (const std::string& line : lines)
                EXPECT_EQ(scan(birthdays, w, line + "\r\n").size(), 1u) << utf8(line);
        }
    }
};

TEST_F(SampleFilesScanTest, EveryDateLineYieldsAnEntry)
{
    expectEveryLineReadOnce(false, "Dates.txt");
}

TEST_F(SampleFilesScanTest, EveryBirthdayLineYieldsAnEntry)
{
    expectEveryLineReadOnce(true, "Birthdays.txt");
}

// The start day of a floating date as the editor writes it for a week of a
// month: the 1st, 8th, 15th or 22nd, or for the last week 22 in February,
// 24 in the months of 30 days and 25 in those of 31.
bool editorStartDay(unsigned day, unsigned month)
{
    if (day == 1 || day == 8 || day == 15 || day == 22)
        return true;
    const bool thirtyDays = month == 4 || month == 6 || month == 9 || month == 11;
    return month != 2 && day == (thirtyDays ? 24u : 25u);
}

TEST_F(SampleFilesScanTest, DateLinesAreLaidOutAsTheEditorWritesThem)
{
    std::size_t floating = 0, withYear = 0, withoutYear = 0, fromEaster = 0;
    for (const std::string& line : sampleLines("Dates.txt")) {
        SCOPED_TRACE(utf8(line));
        const auto split = splitDateLine(line);
        ASSERT_TRUE(split.has_value());
        if (split->kind == DateLine::Kind::Easter) {
            // Orthodox feasts, the days with their sign and no leading zero, one blank.
            ++fromEaster;
            EXPECT_EQ(split->church, Church::Orthodox);
            const std::string days = (split->easterDays < 0 ? "-" : "+") + std::to_string(std::abs(split->easterDays));
            EXPECT_EQ(line.substr(1, days.size() + 1), days + " ");
            ASSERT_FALSE(split->description.empty());
            EXPECT_NE(split->description[0], ' ');
            continue;
        }
        // One blank between the date and a description that does not start
        // with another.
        const std::size_t descriptionAt = split->kind == DateLine::Kind::Floating ? 7 : split->year ? 12 : 7;
        ASSERT_GT(line.size(), descriptionAt + 1);
        EXPECT_EQ(line[descriptionAt], ' ');
        EXPECT_NE(line[descriptionAt + 1], ' ');
        if (split->kind == DateLine::Kind::Floating) {
            ++floating;
            EXPECT_EQ(line[7], ' ');
            EXPECT_TRUE(editorStartDay(split->dayMonth.day, split->dayMonth.month));
        } else {
            EXPECT_EQ(line[1], ' ');
            if (split->year) {
                ++withYear;
                EXPECT_LE(*split->year, 2024);
            } else {
                ++withoutYear;
            }
        }
    }
    EXPECT_GT(floating, 0u);
    EXPECT_GT(withYear, 0u);
    EXPECT_GT(withoutYear, 0u);
    EXPECT_GT(fromEaster, 0u);
}

TEST_F(SampleFilesScanTest, BirthdayLinesAreReadAlikeByTheScanAndTheEditor)
{
    // The scan tells a year by a "." at byte 6, the editor by anything but a
    // blank there; with one of the two they agree.
    std::size_t withYear = 0, withoutYear = 0;
    for (const std::string& line : sampleLines("Birthdays.txt")) {
        SCOPED_TRACE(utf8(line));
        ASSERT_GT(line.size(), 12u);
        if (line[5] == '.') {
            ++withYear;
            EXPECT_EQ(line[10], ' ');
            EXPECT_NE(line[11], ' ');
        } else {
            ++withoutYear;
            EXPECT_EQ(line[5], ' ');
            EXPECT_NE(line[6], ' ');
        }
    }
    EXPECT_GT(withYear, 0u);
    EXPECT_GT(withoutYear, 0u);
}

} // namespace
