#include "events/core/Scans.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

using namespace zor::events;
using namespace zor::events::test;

namespace {


struct ScanCase {
    const char* name;
    std::chrono::year_month_day today;
    std::int32_t lookAhead;
    std::string file; // UTF-8, stored as Windows-1251
    std::vector<Entry> expected;
};

class ScanDatesTest : public EventFilesTest {
protected:
    // Each file also as its UTF-8 twins: the same text gives the same entries.
    template <std::size_t N>
    void expectScans(const ScanCase (&cases)[N])
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (const StoredForm& form : storedForms(c.file)) {
                SCOPED_TRACE(form.name);
                ScanDates(c.today, c.lookAhead, writeBytes("dates.txt", form.bytes));
                EXPECT_EQ(takeEntries(), c.expected);
            }
        }
    }
};

// 10 March 2004 is a Wednesday of a leap year.
constexpr auto Mar10 = ymd(2004, 3, 10);

TEST_F(ScanDatesTest, SelectsAndWordsEachKindOfLine)
{
    const std::string long399 = "  11.03 " + std::string(391, 'x');
    const ScanCase cases[] = {
        {"fixed without year, today", Mar10, 20, "  10.03 Праздник\r\n", {{"Сегодня  Праздник", 0}}},
        {"tomorrow", Mar10, 20, "  11.03 Праздник\r\n", {{"Завтра  Праздник", 1}}},
        {"fixed with year", Mar10, 20, "  12.03.1990 Юбилей\r\n", {{"Через 2 дня  Юбилей (14-я годовщина)", 2}}},
        {"anniversary 0 and negative", Mar10, 20, "  12.03.2004 a\r\n  13.03.2005 b\r\n",
         {{"Через 2 дня  a (0-я годовщина)", 2}, {"Через 3 дня  b (-1-я годовщина)", 3}}},
        {"year as the settings read a whole number", Mar10, 20, "  12.03. 961 a\r\n  13.03.$7C6 b\r\n",
         {{"Через 2 дня  a (1043-я годовщина)", 2}, {"Через 3 дня  b (14-я годовщина)", 3}}},
        {"year with nothing after it", Mar10, 20, "  12.03.1990\r\n", {{"Через 2 дня  (14-я годовщина)", 2}}},
        {"the second byte is not examined", Mar10, 40, " x12.04 d\r\n", {{"Через 33 дня  d", 33}}},
        {"fixed without description", Mar10, 20, "  12.03 \r\n", {{"Через 2 дня  ", 2}}},
        {"floating on its start day", Mar10, 20, "Пн15.03 Z\r\n", {{"Через 5 дней Z", 5}}},
        {"floating later in the week", Mar10, 20, "Вс15.03 Z\r\n", {{"Через 11 дней Z", 11}}},
        {"floating byte 8 is dropped whatever it holds", Mar10, 20, "Вс15.03_Z\r\n", {{"Через 11 дней Z", 11}}},
        {"floating start before today, day after it", Mar10, 20, "Пт08.03 Z\r\n", {{"Через 2 дня Z", 2}}},
        {"floating passed this year is found next year", Mar10, 366, "Пн01.03 x\r\n", {{"Через 362 дня x", 362}}},
        {"every abbreviation, from a Monday", ymd(2004, 3, 1), 10,
         "Пн01.03 1\r\nВт01.03 2\r\nСр01.03 3\r\nЧт01.03 4\r\nПт01.03 5\r\nСб01.03 6\r\nВс01.03 7\r\n",
         {{"Сегодня 1", 0},
          {"Завтра 2", 1},
          {"Через 2 дня 3", 2},
          {"Через 3 дня 4", 3},
          {"Через 4 дня 5", 4},
          {"Через 5 дней 6", 5},
          {"Через 6 дней 7", 6}}},
        {"Пн from a 1st that is a Tuesday", ymd(2004, 6, 1), 10, "Пн01.06 b\r\n", {{"Через 6 дней b", 6}}},
        {"Вс from a 25th that is a Monday", ymd(2004, 10, 20), 20, "Вс25.10 c\r\n", {{"Через 11 дней c", 11}}},
        {"look-ahead 0 keeps only today", Mar10, 0, "  10.03 a\r\n  11.03 b\r\n", {{"Сегодня  a", 0}}},
        {"exactly the look-ahead, not a day beyond", Mar10, 20, "  30.03 e\r\n  31.03 f\r\n", {{"Через 20 дней  e", 20}}},
        {"negative look-ahead", Mar10, -1, "  10.03 a\r\n", {}},
        {"smallest look-ahead", Mar10, INT32_MIN, "  10.03 a\r\n", {}},
        {"greatest look-ahead", Mar10, INT32_MAX, "  09.03 p\r\n  10.03 q\r\n",
         {{"Сегодня  q", 0}, {"Через 364 дня  p", 364}}},
        {"year turn at 30 December", ymd(2004, 12, 30), 20,
         "  01.01 a\r\n  03.01 b\r\n  31.12 c\r\n  01.01.2000 d\r\n  20.01 e\r\n  30.12.2000 f\r\nПн01.01 g\r\n",
         {{"Сегодня  f (4-я годовщина)", 0},
          {"Завтра  c", 1},
          {"Через 2 дня  a", 2},
          {"Через 2 дня  d (5-я годовщина)", 2},
          {"Через 4 дня  b", 4},
          {"Через 4 дня g", 4}}},
        {"29 February in a leap year", ymd(2004, 2, 20), 20, "  29.02 x\r\n", {{"Через 9 дней  x", 9}}},
        {"29 February of next year", ymd(2003, 12, 30), 366, "  29.02.2000 x\r\n",
         {{"Через 61 день  x (4-я годовщина)", 61}}},
        {"29 February past, next year has none", ymd(2004, 3, 1), 366, "  29.02 x\r\n  28.02 y\r\n",
         {{"Через 364 дня  y", 364}}},
        {"29 February from 28 February of a common year", ymd(2023, 2, 28), 366, "  29.02 x\r\n  29.02.2000 y\r\n",
         {{"Через 366 дней  x", 366}, {"Через 366 дней  y (24-я годовщина)", 366}}},
        {"29 February a day short of the look-ahead", ymd(2023, 2, 28), 365, "  29.02 x\r\n", {}},
        {"29 February from 1 March of a common year", ymd(2023, 3, 1), 365, "  29.02 x\r\n",
         {{"Через 365 дней  x", 365}}},
        {"29 February just past, taken four years on", ymd(2004, 3, 1), 1460, "  29.02.2000 x\r\n",
         {{"Через 1460 дней  x (8-я годовщина)", 1460}}},
        {"29 February past 2100, which has none", ymd(2096, 3, 1), 3000, "  29.02 x\r\n",
         {{"Через 2920 дней  x", 2920}}},
        {"floating from 29 February of the next leap year", ymd(2023, 2, 28), 400, "Пн29.02 x\r\n",
         {{"Через 370 дней x", 370}}},
        {"floating from 29 February, this year's day passed", ymd(2024, 3, 10), 1500, "Пн29.02 x\r\n",
         {{"Через 1457 дней x", 1457}}},
        {"floating day may fall in the next month", ymd(2024, 5, 20), 20, "Пн29.05 x\r\n",
         {{"Через 14 дней x", 14}}},
        {"floating day of last year's start day falls in the new year", ymd(2027, 1, 2), 20, "Пн29.12 x\r\n",
         {{"Через 2 дня x", 2}}},
        {"unreadable lines are passed over", ymd(2003, 2, 20), 20,
         "  30.02 a\r\n"
         "  21.02 b\r\n"
         "  22.02.19xx c\r\n"
         "  2x.02 d\r\n"
         "  31.04 e\r\n"
         "  22.02\r\n"
         "Xy22.02 f\r\n"
         "Пн2x.02 g\r\n"
         "Пн22.0\r\n"
         "продолжение описания\r\n"
         "  23.02.2000 h\r\n",
         {{"Завтра  b", 1}, {"Через 3 дня  h (3-я годовщина)", 3}}},
        {"LF only, no final line end", Mar10, 20, "  11.03 a\n  12.03 b", {{"Завтра  a", 1}, {"Через 2 дня  b", 2}}},
        {"third line empty", Mar10, 20, "  11.03 a\r\n  12.03 b\r\n\r\n  13.03 c\r\n",
         {{"Завтра  a", 1}, {"Через 2 дня  b", 2}}},
        {"1A mid third line", Mar10, 20, "  11.03 a\r\n  12.03 b\r\n  13.03 c\x1A" "d\r\n  14.03 e\r\n",
         {{"Завтра  a", 1}, {"Через 2 дня  b", 2}, {"Через 3 дня  c", 3}}},
        {"500-byte line", Mar10, 20, long399 + "L" + "  12.03 " + std::string(92, 'y') + "\r\n",
         {{"Завтра  " + std::string(391, 'x'), 1}, {"Через 2 дня  " + std::string(92, 'y'), 2}}},
        {"400-byte line ends the content", Mar10, 20, long399 + "L\r\n  12.03 b\r\n",
         {{"Завтра  " + std::string(391, 'x'), 1}}},
    };
    expectScans(cases);
}

// Orthodox Easter 2027 is on 2 May, 2028 on 16 April; Western Easter 2027
// on 28 March, 2028 on 16 April.
TEST_F(ScanDatesTest, LinesCountedFromEasterTakeThisYearsDateUntilItHasPassed)
{
    const ScanCase cases[] = {
        {"counted from Easter",
         ymd(2027, 4, 25),
         60,
         "П+0 Пасха\r\nП-7 Вербное воскресенье\r\nП+49 Троица\r\nЗ+0 Западная Пасха\r\nП+9\r\n",
         {{"Сегодня Вербное воскресенье", 0},
          {"Через 7 дней Пасха", 7},
          {"Через 16 дней ", 16},
          {"Через 56 дней Троица", 56}}},
        {"counted from Easter, past: next year's",
         ymd(2027, 6, 21),
         400,
         "П+49 Троица\r\nЗ-2 Пятница\r\n",
         {{"Через 298 дней Пятница", 298}, {"Через 349 дней Троица", 349}}},
        {"counted from Easter, far before it", ymd(2027, 5, 3), 400, "П-300 x\r\n", {{"Через 49 дней x", 49}}},
        {"malformed Easter lines are passed over",
         ymd(2027, 5, 1),
         20,
         "П+ a\r\nП+1000 b\r\nПx7 c\r\nП+7x d\r\nЗ7 e\r\nП+1 f\r\n",
         {{"Через 2 дня f", 2}}},
    };
    expectScans(cases);
}

// A line begun by a date, as a birthday file has it, is the fixed date it
// plainly means, with or without a year and a description; a line begun by
// digits that are no such date is passed over.
TEST_F(ScanDatesTest, ALineBegunByADateIsAFixedDate)
{
    const struct {
        const char* line;
        std::vector<Entry> expected;
    } rows[] = {
        {"12.03 День рождения Маши", {{"Через 2 дня  День рождения Маши", 2}}},
        {"12.03.1990 Юбилей", {{"Через 2 дня  Юбилей (14-я годовщина)", 2}}},
        {"10.03 Сегодня", {{"Сегодня  Сегодня", 0}}},
        {"12.03", {{"Через 2 дня ", 2}}},
        {"12.03.1990", {{"Через 2 дня  (14-я годовщина)", 2}}},
        {"12.03 ", {{"Через 2 дня  ", 2}}},
        {"32.01 Нет такого дня", {}},
        {"31.04", {}},
        {"12.03Маши", {}},
        {"12.03.90 Маши", {}},
        {"12.03.19xx Маши", {}},
        {"12.03.19901 Маши", {}},
        {"1.03 Маши", {}},
        {"2024 год", {}},
        {"1", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        ScanDates(Mar10, 20, writeText("dates.txt", std::string(r.line) + "\r\n  11.03 next\r\n"));
        std::vector<Entry> expected = r.expected;
        expected.insert(expected.begin() + (!expected.empty() && expected[0].daysLeft == 0 ? 1 : 0),
                        Entry{"Завтра  next", 1});
        EXPECT_EQ(takeEntries(), expected);
    }
}

// A character that Windows-1251 lacks keeps its place in the pane's line,
// and the date before it reads as in the Windows-1251 file.
TEST_F(ScanDatesTest, ACharacterWindows1251LacksReachesThePaneInItsPlace)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const ScanCase cases[] = {
        {"fixed", Mar10, 20, "  11.03 Праздник " + emoji + " и ёлка\n", {{"Завтра  Праздник " + emoji + " и ёлка", 1}}},
        {"floating", Mar10, 20, "Вс15.03 " + emoji + "\r\n", {{"Через 11 дней " + emoji, 11}}},
        {"in the date: no date", Mar10, 20, "  1" + emoji + ".03 x\n  12.03 y\n", {{"Через 2 дня  y", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& mark : {std::string(), std::string(zor::utf8Bom)}) {
            ScanDates(c.today, c.lookAhead, writeBytes("dates.txt", mark + c.file));
            EXPECT_EQ(takeEntries(), c.expected);
        }
    }
}

TEST_F(ScanDatesTest, DayWordByTheProgramsPluralRule)
{
    const struct {
        int days;
        const char* word;
    } cases[] = {{2, "дня"},   {4, "дня"},   {5, "дней"},   {11, "дней"},  {20, "дней"}, {21, "день"},
                 {22, "дня"},  {25, "дней"}, {30, "дней"},  {101, "день"}, {111, "дней"},
                 {112, "дней"}, {113, "дней"}, {114, "дней"}, {121, "день"}, {211, "дней"}, {212, "дней"}, {222, "дня"}, {364, "дня"}};
    constexpr auto today = ymd(2004, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        const std::chrono::year_month_day date{std::chrono::sys_days{today} + std::chrono::days{c.days}};
        char line[32];
        std::snprintf(line, sizeof line, "  %02u.%02u d\r\n", static_cast<unsigned>(date.day()),
                      static_cast<unsigned>(date.month()));
        ScanDates(today, 366, writeText("dates.txt", line));
        const std::vector<Entry> expected{{"Через " + std::to_string(c.days) + " " + c.word + "  d", c.days}};
        EXPECT_EQ(takeEntries(), expected);
    }
}

TEST_F(ScanDatesTest, EntriesOfTwoFilesKeepTheFilesOrderWithinADay)
{
    const auto a = writeText("a.txt", "  12.03 a1\r\n  15.03 a2\r\n");
    const auto b = writeText("b.txt", "  12.03 b1\r\n  11.03 b2\r\nПн15.03 b3\r\n");
    ScanDates(Mar10, 20, a);
    ScanDates(Mar10, 20, b);
    RecordingPane pane;
    PrintDates(pane, 7);
    const std::vector<PaneLine> expected{{"Завтра  b2", 7},
                                         {"Через 2 дня  a1", 7},
                                         {"Через 2 дня  b1", 7},
                                         {"Через 5 дней  a2", 7},
                                         {"Через 5 дней b3", 7}};
    EXPECT_EQ(pane.lines, expected);
}

TEST_F(ScanDatesTest, PathIsOpenedAsGiven)
{
    writeText("rel.txt", "  11.03 rel\r\n");
    std::filesystem::current_path(dir());
    ScanDates(Mar10, 20, "rel.txt");
    EXPECT_EQ(takeEntries(), (std::vector<Entry>{{"Завтра  rel", 1}}));

    ScanDates(Mar10, 20, (dir() / "missing.txt").string());
    ScanDates(Mar10, 20, dir().string()); // a folder is no file
    EXPECT_TRUE(takeEntries().empty());
    EXPECT_EQ(std::filesystem::current_path(), dir()); // the date scan leaves it alone
}

} // namespace
