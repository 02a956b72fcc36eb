// The time and days text, the day numbering, the time-of-day text and the grid cells.
#include "alarms/core/AlarmCells.h"
#include "alarms/core/TimeDays.h"

#include "platform/core/AppError.h"
#include "tests/support/fakes/FakeClock.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::alarms;
using fakes::FakeClock;

namespace {

TEST(TimeDays, BuildPutsTheDaysInAscendingOrder)
{
    struct Case {
        std::vector<int> days;
        std::string text;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, "07:30:00  01234"},
        {{6, 0}, "07:30:00  06"}, // Sunday chosen first, then Monday
        {{6, 5, 4, 3, 2, 1, 0}, "07:30:00  0123456"},
        {{5, 6, 5}, "07:30:00  56"},
        {{}, "07:30:00  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildTimeDays("07", "30", "00", c.days), c.text) << c.text;
    EXPECT_EQ(buildTimeDays("07", "30", "00", {0, 1, 2, 3, 4}).size(), 15u);
    EXPECT_THROW(buildTimeDays("07", "30", "00", {7}), std::out_of_range);
    EXPECT_THROW(buildTimeDays("07", "30", "00", {-1}), std::out_of_range);
}

TEST(TimeDays, BothReadingsSplitTheText)
{
    struct Case {
        std::string text;
        std::string time, scheduleDays;
        EditorParts editor;
    };
    const Case cases[] = {
        {"07:30:00  01234", "07:30:00", " 01234", {"07", "30", "00", {0, 1, 2, 3, 4}}},
        {"23:59:59  60", "23:59:59", " 60", {"23", "59", "59", {0, 6}}},
        {"00:00:00  0123456", "00:00:00", " 0123456", {"00", "00", "00", {0, 1, 2, 3, 4, 5, 6}}},
        // The scheduler's days begin at character 10, the editor's at 11.
        {"09:00:00 4x9", "09:00:00", "4x9", {"09", "00", "00", {}}},
        {"12:3", "12:3", "", {"12", "3", "", {}}},
        {"", "", "", {"", "", "", {}}},
    };
    for (const Case& c : cases) {
        const ScheduleParts s = splitForSchedule(c.text);
        EXPECT_EQ(s.time, c.time) << c.text;
        EXPECT_EQ(s.days, c.scheduleDays) << c.text;
        const EditorParts e = splitForEditor(c.text);
        EXPECT_EQ(e.hour, c.editor.hour) << c.text;
        EXPECT_EQ(e.minute, c.editor.minute) << c.text;
        EXPECT_EQ(e.second, c.editor.second) << c.text;
        EXPECT_EQ(e.days, c.editor.days) << c.text;
    }
    EXPECT_TRUE(isSetForDay(" 56", 6));
    EXPECT_TRUE(isSetForDay(" 56", 5));
    EXPECT_FALSE(isSetForDay(" 56", 4));
    EXPECT_FALSE(isSetForDay("", 0));
}

TEST(TimeDays, WeekdayIndexCountsMondayZeroToSundaySix)
{
    using namespace std::chrono;
    // 3 June 2024 is a Monday; the week runs across a month end as well.
    for (int i = 0; i < 14; ++i) {
        const year_month_day date{sys_days{2024y / June / 3} + days{i}};
        EXPECT_EQ(WeekdayIndex(date), i % 7) << i;
    }
    EXPECT_EQ(WeekdayIndex(2024y / June / 30), 6); // Sunday
    EXPECT_EQ(WeekdayIndex(2024y / July / 1), 0);  // the Monday after
    EXPECT_EQ(WeekdayIndex(2000y / February / 29), 1);
    EXPECT_EQ(WeekdayIndex(FakeClock::at(2024, 6, 9, 23, 59, 59)), 6);
}

TEST(TimeDays, TimeOfDayTextHasTwoDigitsEach)
{
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "00:00:00"}, {9, 0, 0, "09:00:00"}, {13, 5, 7, "13:05:07"}, {23, 59, 59, "23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeOfDayText(FakeClock::at(2024, 6, 3, c.h, c.m, c.s)), c.text);

    FakeClock clock(FakeClock::at(2024, 6, 3, 9, 0, 0));
    ScopedInstall<Clock> guard(clock);
    EXPECT_EQ(TimeOfDayText(), "09:00:00");
    clock.advance(std::chrono::hours{15});
    EXPECT_EQ(TimeOfDayText(), "00:00:00");
}

TEST(AlarmCells, RecordAndRowMapOntoEachOther)
{
    const AlarmRecord record{"07:30:00  01234", "\xCF\xEE\xE4\xFA\xB8\xEC", "/usr/bin/true", "a.wav", true};
    const AlarmCells row = {"07:30:00  01234", "Подъём", "/usr/bin/true", "a.wav", "+"};
    EXPECT_EQ(alarmToCells(record), row);
    EXPECT_EQ(alarmFromCells(row), record);

    const AlarmCells today = alarmToCells(record, CellForm::TodayAlarms);
    EXPECT_EQ(today[0], "07:30:00");
    EXPECT_EQ(today[1], "Подъём");

    AlarmRecord off = record;
    off.ShutDown = false;
    EXPECT_EQ(alarmToCells(off)[4], "-");

    // Only the exact text "+" sets ShutDown.
    for (const char* cell : {"-", "", "++", " +", "+ ", "1", "да"}) {
        AlarmCells r = row;
        r[4] = cell;
        EXPECT_FALSE(alarmFromCells(r).ShutDown) << cell;
    }
}

TEST(AlarmCells, CharacterWithoutWindows1251ByteIsRefusedNamingTheColumn)
{
    AlarmCells row = {"07:30:00  0", "", "", "", "-"};
    row[2] = "/home/\xE2\x82\xBF/run"; // U+20BF, the bitcoin sign: no byte in the code page
    try {
        alarmFromCells(row);
        ADD_FAILURE() << "encoded";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Знак «\xE2\x82\xBF» нельзя записать в поле «Открыть»");
    }
}

} // namespace
