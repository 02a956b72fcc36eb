// The event files as an iCalendar calendar: what each layout of line becomes,
// the text layout of the file (folding, escapes, CR LF), and the UIDs that a
// subscribing calendar relies on.

#include "events/core/ICalendar.h"
#include "events/core/ICalendarText.h"

#include "EventTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

using namespace zor::events;
using namespace zor::events::test;
using namespace std::chrono;

namespace zor::events {

void PrintTo(const CalendarEvent& e, std::ostream* os)
{
    const std::chrono::year_month_day d{e.start};
    *os << e.summary << " from " << int(d.year()) << "-" << unsigned(d.month()) << "-" << unsigned(d.day()) << " "
        << e.rule << (e.birthday ? " birthday" : "");
}

} // namespace zor::events

namespace {

struct LayoutCase {
    const char* line; // UTF-8, made Windows-1251 for the test
    FileList list;
    bool noImen;
    std::vector<CalendarEvent> events; // none at all: the line cannot be read
    bool readable = true;
};

sys_days d(int y, unsigned m, unsigned dd)
{
    return sys_days{year{y} / month{m} / day{dd}};
}

TEST(ICalendarLines, EachLayoutBecomesItsYearlyRules)
{
    const auto D = FileList::Dates;
    const auto B = FileList::Birthdays;
    const std::vector<LayoutCase> cases{
        {"  08.03 Международный женский день",
         D,
         false,
         {{"Международный женский день", d(1970, 3, 8), "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8", false}}},
        {"  12.04.1961 День космонавтики ",
         D,
         false,
         {{"День космонавтики", d(1961, 4, 12), "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=12", false}}},
        {"12.04.1961 Без двух пробелов",
         D,
         false,
         {{"Без двух пробелов", d(1961, 4, 12), "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=12", false}}},
        {"  29.02 Високосный",
         D,
         false,
         {{"Високосный", d(1972, 2, 29), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", false}}},
        // A year without the day starts from the first year that has it.
        {"  29.02.1981 С года без дня",
         D,
         false,
         {{"С года без дня", d(1984, 2, 29), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", false}}},
        {"Вс08.08 День строителя",
         D,
         false,
         {{"День строителя", d(1970, 8, 9), "FREQ=YEARLY;BYMONTH=8;BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14", false}}},
        // Seven days from the 28th run into September.
        {"Пн28.08 Через конец месяца",
         D,
         false,
         {{"Через конец месяца", d(1970, 8, 31), "FREQ=YEARLY;BYMONTH=8;BYDAY=MO;BYMONTHDAY=28,29,30,31", false},
          {"Через конец месяца", d(1973, 9, 3), "FREQ=YEARLY;BYMONTH=9;BYDAY=MO;BYMONTHDAY=1,2,3", false}}},
        {"Ср29.12 Через Новый год",
         D,
         false,
         {{"Через Новый год", d(1970, 12, 30), "FREQ=YEARLY;BYMONTH=12;BYDAY=WE;BYMONTHDAY=29,30,31", false},
          {"Через Новый год", d(1973, 1, 3), "FREQ=YEARLY;BYMONTH=1;BYDAY=WE;BYMONTHDAY=1,2,3,4", false}}},
        // February's end moves with the leap year: March goes by the day of the year.
        {"Чт25.02 Конец февраля",
         D,
         false,
         {{"Конец февраля", d(1970, 2, 26), "FREQ=YEARLY;BYMONTH=2;BYDAY=TH;BYMONTHDAY=25,26,27,28,29", false},
          {"Конец февраля", d(1972, 3, 2), "FREQ=YEARLY;BYMONTH=3;BYDAY=TH;BYYEARDAY=60,61,62", false}}},
        {"Пт29.02 С високосного дня",
         D,
         false,
         {{"С високосного дня", d(1980, 2, 29), "FREQ=YEARLY;BYMONTH=2;BYDAY=FR;BYMONTHDAY=29", false},
          {"С високосного дня", d(1972, 3, 3), "FREQ=YEARLY;INTERVAL=4;BYMONTH=3;BYDAY=FR;BYMONTHDAY=1,2,3,4,5,6",
           false}}},
        {"05.05.1980 Иванова Ивана",
         B,
         false,
         {{"Иванова Ивана", d(1980, 5, 5), "FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=5", true}}},
        {"07.01 Рождество", B, false, {{"Рождество", d(1970, 1, 7), "FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=7", true}}},
        {"07.01 Именины, без них", B, true, {}},
        {"05.05.1980 С годом остаётся",
         B,
         true,
         {{"С годом остаётся", d(1980, 5, 5), "FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=5", true}}},
        {"  31.04 Нет такого дня", D, false, {}, false},
        {"Хх08.08 Нет такого дня недели", D, false, {}, false},
        {"  08.03.19x1 Год не число", D, false, {}, false},
        {"5.5 Коротко", B, false, {}, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto made = calendarEventsOfLine(cp(c.line), c.list, c.noImen);
        ASSERT_EQ(made.has_value(), c.readable);
        if (made) {
            EXPECT_EQ(*made, c.events);
        }
    }
}

TEST(ICalendarLines, ALineCountedFromEasterBecomesItsDatesYearByYear)
{
    // Orthodox Easter: 20 April 2025, 12 April 2026; Western: 20 April 2025, 5 April 2026.
    const auto made = calendarEventsOfLine(cp("П+49 Троица"), FileList::Dates, false, 2025);
    ASSERT_TRUE(made.has_value());
    ASSERT_EQ(made->size(), 1u);
    const CalendarEvent& e = made->front();
    EXPECT_EQ(e.summary, "Троица");
    EXPECT_EQ(e.start, d(2025, 6, 8));
    EXPECT_TRUE(e.rule.empty());
    ASSERT_EQ(e.moreDates.size(), static_cast<std::size_t>(EasterCalendarYears - 1));
    EXPECT_EQ(e.moreDates.front(), d(2026, 5, 31));
    const auto western = calendarEventsOfLine(cp("З-2 Страстная пятница"), FileList::Dates, false, 2025);
    ASSERT_TRUE(western.has_value());
    EXPECT_EQ(western->front().start, d(2025, 4, 18));
    EXPECT_EQ(western->front().moreDates.front(), d(2026, 4, 3));
    EXPECT_FALSE(calendarEventsOfLine(cp("П+1000 x"), FileList::Dates, false, 2025).has_value());
}

TEST(ICalendarText, FoldsAt75OctetsBetweenCharactersWithCrLf)
{
    std::string cyrillic = "SUMMARY:";
    for (int i = 0; i < 60; ++i)
        cyrillic += "Ж"; // two octets each
    std::string out;
    appendContentLine(out, cyrillic);
    appendContentLine(out, "END:VEVENT");
    std::string unfolded;
    std::size_t pieces = 0;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string piece = out.substr(at, end - at);
        EXPECT_LE(piece.size(), MaxContentLineOctets) << piece;
        // No piece begins inside a character.
        const std::size_t body = pieces && piece.front() == ' ' ? 1 : 0;
        EXPECT_NE(static_cast<unsigned char>(piece[body]) & 0xC0, 0x80) << piece;
        unfolded += piece.substr(body);
        if (end + 2 < out.size() && out[end + 2] != ' ')
            unfolded += '\n';
        at = end + 2;
        ++pieces;
    }
    EXPECT_GT(pieces, 2u);
    EXPECT_EQ(unfolded, cyrillic + "\nEND:VEVENT");
    EXPECT_EQ(out.find('\n'), out.find("\r\n") + 1);
}

TEST(ICalendarText, EscapesTheTextSpecials)
{
    EXPECT_EQ(escapeCalendarText("a, b; c\\d\ne"), "a\\, b\\; c\\\\d\\ne");
}

class ICalendarExport : public EventFilesTest {};

std::vector<std::string> uidsOf(const std::string& text)
{
    std::vector<std::string> uids;
    static const std::regex uid("\r\nUID:([^\r]*)\r\n");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), uid); it != std::sregex_iterator(); ++it)
        uids.push_back((*it)[1]);
    return uids;
}

TEST_F(ICalendarExport, KeepsEachLinesUidWhereverItMovesAndCountsUnreadLines)
{
    const std::string a = cp("  08.03 Женский день"), b = cp("05.05.1980 Иванова"), bad = cp("  31.04 Нет");
    const auto dates = writeBytes("Dates.txt", a + "\r\n" + bad + "\r\n" + a + "\r\n");
    const auto births = writeBytes("Birth.txt", b + "\r\n");
    const CalendarOptions options{{}, false, sys_days{year{2025} / 1 / 2} + hours{3}};

    const auto first = exportCalendar({{dates}, {births}}, options);
    EXPECT_EQ(first.events, 3u);
    EXPECT_EQ(first.skippedLines, 1u);
    EXPECT_TRUE(first.unreadFiles.empty());
    EXPECT_TRUE(first.text.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_TRUE(first.text.ends_with("END:VCALENDAR\r\n"));
    EXPECT_NE(first.text.find("\r\nX-WR-CALNAME:Зорянка\r\n"), std::string::npos);
    EXPECT_NE(first.text.find("\r\nDTSTAMP:20250102T030000Z\r\n"), std::string::npos);
    EXPECT_NE(first.text.find("\r\nCATEGORIES:BIRTHDAY\r\n"), std::string::npos);
    const auto uids = uidsOf(first.text);
    ASSERT_EQ(uids.size(), 3u);
    EXPECT_NE(uids[0], uids[1]) << "the same line twice is two events";

    // The lines reordered and another added: every old line keeps its UID.
    writeBytes("Dates.txt", cp("  01.01 Новый") + "\r\n" + a + "\r\n" + a + "\r\n");
    const auto again = uidsOf(exportCalendar({{dates}, {births}}, options).text);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(again.begin() + 1, again.end()), uids);

    // The same line in another file is another event.
    const auto other = writeBytes("Other.txt", a + "\r\n");
    EXPECT_NE(uidsOf(exportCalendar({{other}, {}}, options).text).at(0), uids[0]);

    const auto missing = exportCalendar({{(dir() / "none.txt").string()}, {}}, options);
    EXPECT_EQ(missing.unreadFiles, std::vector<std::string>{(dir() / "none.txt").string()});
    EXPECT_EQ(missing.events, 0u);
}

TEST_F(ICalendarExport, ALineCountedFromEasterIsWrittenAsExplicitDatesFromTheStampsYear)
{
    const auto dates = writeBytes("Dates.txt", cp("П+49 Троица\r\nП+1000 x\r\n"));
    const CalendarOptions options{{}, false, sys_days{year{2025} / 1 / 2}};
    const auto made = exportCalendar({{dates}, {}}, options);
    EXPECT_EQ(made.events, 1u);
    EXPECT_EQ(made.skippedLines, 1u);
    const std::size_t at = made.text.find("\r\nDTSTART;VALUE=DATE:20250608\r\nRDATE;VALUE=DATE:20260531,");
    ASSERT_NE(at, std::string::npos) << made.text;
    EXPECT_EQ(made.text.find("RRULE"), std::string::npos);
}

} // namespace
