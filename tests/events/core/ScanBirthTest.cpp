#include "events/core/Scans.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

using namespace zor::events;
using namespace zor::events::test;

namespace {

class ScanBirthTest : public EventFilesTest {};

struct BirthCase {
    const char* name;
    std::chrono::year_month_day today;
    std::int32_t lookAhead;
    bool noImen;
    std::string file; // UTF-8, stored as Windows-1251
    std::vector<Entry> expected;
};

constexpr auto Mar10 = ymd(2004, 3, 10);

TEST_F(ScanBirthTest, SelectsAndWordsEachKindOfLine)
{
    const BirthCase cases[] = {
        {"with year", Mar10, 20, false, "15.03.1980 Ивана\r\n", {{"Через 5 дней  Ивана (24-я годовщина)", 5}}},
        {"without year, tomorrow", Mar10, 20, false, "11.03 Ивана\r\n", {{"Завтра  Ивана", 1}}},
        {"today with look-ahead 0", Mar10, 0, false, "10.03.1975 Маши\r\n11.03 Пети\r\n",
         {{"Сегодня  Маши (29-я годовщина)", 0}}},
        {"anniversary 0 and negative", Mar10, 20, false, "12.03.2004 a\r\n13.03.2005 b\r\n",
         {{"Через 2 дня  a (0-я годовщина)", 2}, {"Через 3 дня  b (-1-я годовщина)", 3}}},
        {"year with nothing after it", Mar10, 366, false, "05.11.1975\r\n", {{"Через 240 дней  (29-я годовщина)", 240}}},
        {"year of a shorter line", Mar10, 20, false, "12.03.19\r\n", {{"Через 2 дня  (1985-я годовщина)", 2}}},
        {"byte 11 stays in the text", Mar10, 20, false, "12.03.1990_Оли\r\n", {{"Через 2 дня _Оли (14-я годовщина)", 2}}},
        {"a year after the blank belongs to the text", Mar10, 20, false, "12.03 1975 x\r\n",
         {{"Через 2 дня  1975 x", 2}}},
        {"byte 6 neither point nor blank", Mar10, 20, false, "12.03x y\r\n", {{"Через 2 дня x y", 2}}},
        {"exactly the look-ahead, not a day beyond", Mar10, 20, false, "30.03 e\r\n31.03 f\r\n",
         {{"Через 20 дней  e", 20}}},
        {"negative look-ahead", Mar10, -1, false, "10.03 a\r\n", {}},
        {"smallest look-ahead", Mar10, INT32_MIN, false, "10.03 a\r\n", {}},
        {"greatest look-ahead", Mar10, INT32_MAX, false, "09.03.2000 p\r\n", {{"Через 364 дня  p (5-я годовщина)", 364}}},
        {"year turn at 30 December", ymd(2004, 12, 30), 20, false,
         "03.01.2000 x\r\n31.12 y\r\n01.01 z\r\n25.01 w\r\n",
         {{"Завтра  y", 1}, {"Через 2 дня  z", 2}, {"Через 4 дня  x (5-я годовщина)", 4}}},
        {"29 February in a leap year", ymd(2004, 2, 20), 20, false, "29.02.1980 x\r\n",
         {{"Через 9 дней  x (24-я годовщина)", 9}}},
        {"29 February from 28 February of a common year", ymd(2023, 2, 28), 366, false, "29.02 x\r\n29.02.1980 y\r\n",
         {{"Через 366 дней  x", 366}, {"Через 366 дней  y (44-я годовщина)", 366}}},
        {"29 February a day short of the look-ahead", ymd(2023, 2, 28), 365, false, "29.02 x\r\n", {}},
        {"29 February from 1 March of a common year", ymd(2023, 3, 1), 365, false, "29.02.1980 x\r\n",
         {{"Через 365 дней  x (44-я годовщина)", 365}}},
        {"29 February just past, taken four years on", ymd(2024, 3, 1), 1460, false, "29.02.1980 x\r\n",
         {{"Через 1460 дней  x (48-я годовщина)", 1460}}},
        {"29 February past 2100, which has none", ymd(2096, 3, 1), 3000, false, "29.02 x\r\n",
         {{"Через 2920 дней  x", 2920}}},
        {"unreadable lines are passed over", ymd(2003, 2, 20), 20, false,
         "30.02 a\r\n"
         "21.02 b\r\n"
         "22.02.19 c\r\n"
         "22.02.19xx d\r\n"
         "22.02.\r\n"
         "2x.02 e\r\n"
         "31.04 f\r\n"
         "22.02\r\n"
         "продолжение\r\n"
         "23.02.2000 h\r\n",
         {{"Завтра  b", 1}, {"Через 3 дня  h (3-я годовщина)", 3}}},
        {"NoImen leaves out name days only", Mar10, 20, true, "11.03 a\r\n12.03.1990 b\r\n13.03x c\r\n",
         {{"Через 2 дня  b (14-я годовщина)", 2}, {"Через 3 дня x c", 3}}},
        {"NoImen passes over an unreadable name day", ymd(2003, 2, 20), 20, true,
         "29.02 a\r\n21.02 b\r\n22.02.1990 c\r\n1234\r\n23.02.2000 d\r\n",
         {{"Через 2 дня  c (13-я годовщина)", 2}, {"Через 3 дня  d (3-я годовщина)", 3}}},
        {"NoImen clear shows both", ymd(2003, 2, 20), 20, false,
         "29.02 a\r\n21.02 b\r\n22.02.1990 c\r\n1234\r\n23.02.2000 d\r\n",
         {{"Завтра  b", 1}, {"Через 2 дня  c (13-я годовщина)", 2}, {"Через 3 дня  d (3-я годовщина)", 3}}},
        {"LF only, no final line end", Mar10, 20, false, "11.03 a\n12.03 b", {{"Завтра  a", 1}, {"Через 2 дня  b", 2}}},
        {"third line empty", Mar10, 20, false, "11.03 a\r\n12.03 b\r\n\r\n13.03 c\r\n",
         {{"Завтра  a", 1}, {"Через 2 дня  b", 2}}},
        {"1A mid third line", Mar10, 20, false, "11.03 a\r\n12.03 b\r\n13.03 c\x1A" "d\r\n14.03 e\r\n",
         {{"Завтра  a", 1}, {"Через 2 дня  b", 2}, {"Через 3 дня  c", 3}}},
        {"500-byte line", Mar10, 20, false, "11.03 " + std::string(393, 'x') + "L" + "12.03 " + std::string(94, 'y'),
         {{"Завтра  " + std::string(393, 'x'), 1}, {"Через 2 дня  " + std::string(94, 'y'), 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text as each of its UTF-8 twins gives the same entries.
        for (const StoredForm& form : storedForms(c.file)) {
            SCOPED_TRACE(form.name);
            ScanBirth(c.today, c.lookAhead, writeBytes("births.txt", form.bytes), dir(), c.noImen);
            EXPECT_EQ(takeEntries(), c.expected);
        }
    }
}

TEST_F(ScanBirthTest, DayWordByTheProgramsPluralRule)
{
    const struct {
        int days;
        const char* word;
    } cases[] = {{2, "дня"},   {4, "дня"},   {5, "дней"},   {11, "дней"},  {20, "дней"}, {21, "день"},
                 {22, "дня"},  {25, "дней"}, {30, "дней"},  {101, "день"}, {111, "дней"},
                 {112, "дней"}, {113, "дней"}, {114, "дней"}, {121, "день"}, {211, "дней"}, {212, "дней"}, {222, "дня"}};
    constexpr auto today = ymd(2004, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        const std::chrono::year_month_day date{std::chrono::sys_days{today} + std::chrono::days{c.days}};
        char line[32];
        std::snprintf(line, sizeof line, "%02u.%02u b\r\n", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()));
        ScanBirth(today, 366, writeText("births.txt", line), dir(), false);
        const std::vector<Entry> expected{{"Через " + std::to_string(c.days) + " " + c.word + "  b", c.days}};
        EXPECT_EQ(takeEntries(), expected);
    }
}

TEST_F(ScanBirthTest, RelativePathIsReadFromTheDataFolder)
{
    const auto dataDir = dir() / "app";
    const auto elsewhere = dir() / "elsewhere";
    writeText("app/Birthdays.txt", "11.03 Ивана\r\n");
    writeText("elsewhere/Birthdays.txt", "12.03 не тот\r\n");
    std::filesystem::current_path(elsewhere);

    ScanBirth(Mar10, 20, "Birthdays.txt", dataDir, false);
    EXPECT_EQ(takeEntries(), (std::vector<Entry>{{"Завтра  Ивана", 1}}));
    EXPECT_EQ(std::filesystem::current_path(), dataDir);

    // The folder becomes current also when the file is missing or nothing can be selected.
    for (const std::int32_t lookAhead : {20, -5}) {
        std::filesystem::current_path(elsewhere);
        ScanBirth(Mar10, lookAhead, "none.txt", dataDir, false);
        EXPECT_EQ(std::filesystem::current_path(), dataDir);
        EXPECT_EQ(StructCount(), 0u);
    }
}

TEST_F(ScanBirthTest, EntriesOfTwoFilesKeepTheFilesOrderWithinADay)
{
    const auto a = writeText("a.txt", "12.03 a1\r\n15.03.2000 a2\r\n");
    const auto b = writeText("b.txt", "12.03 b1\r\n11.03 b2\r\n");
    ScanBirth(Mar10, 20, a, dir(), false);
    ScanBirth(Mar10, 20, b, dir(), false);
    RecordingPane pane;
    PrintBirth(pane, 7);
    const std::vector<PaneLine> expected{{"Завтра  b2", 7},
                                         {"Через 2 дня  a1", 7},
                                         {"Через 2 дня  b1", 7},
                                         {"Через 5 дней  a2 (4-я годовщина)", 7}};
    EXPECT_EQ(pane.lines, expected);
}

// The two scans feed one list; the dates print leaves nothing for the births.
TEST_F(ScanBirthTest, DatesAndBirthdaysShareTheListPaneByPane)
{
    ScanDates(Mar10, 20, writeText("d.txt", "  10.03 праздник\r\n"));
    ScanBirth(Mar10, 20, writeText("b.txt", "10.03 Ивана\r\n"), dir(), false);
    RecordingPane dates;
    PrintDates(dates, 7);
    const std::vector<PaneLine> both{{"Сегодня  праздник", TodayColor}, {"Сегодня  Ивана", TodayColor}};
    EXPECT_EQ(dates.lines, both);
    RecordingPane births;
    PrintBirth(births, 7);
    EXPECT_TRUE(births.lines.empty());
}

} // namespace
