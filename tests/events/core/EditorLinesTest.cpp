#include "events/core/EditorLines.h"
#include "platform/core/Utf8Form.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

using namespace zor::events;
using zor::events::test::cp;
using zor::events::test::utf8;

namespace {

TEST(BirthEditorLines, BuildTheExactBytes)
{
    EXPECT_EQ(buildBirthLine({1975, 11, 5}, true, cp("Маши")), cp("05.11.1975 Маши"));
    EXPECT_EQ(buildBirthLine({1975, 11, 5}, false, cp("Маши")), cp("05.11 Маши"));
    EXPECT_EQ(buildBirthLine({12, 1, 2}, true, ""), "02.01.0012 ");
    // A text typed on several lines stays one line.
    EXPECT_EQ(buildBirthLine({2000, 3, 4}, false, "a\r\nb\nc\rd"), "04.03 a b c d");
}

TEST(BirthEditorLines, ReadBackWhatWasBuilt)
{
    const BirthEditorLine with = readBirthLineForEditor(cp("05.11.1975 Маши"), 2026);
    EXPECT_EQ(with.error, EditorReadError::None);
    EXPECT_TRUE(with.withYear);
    EXPECT_EQ(utf8(with.text), "Маши");
    EXPECT_EQ(with.date, (EditorDate{1975, 11, 5}));

    const BirthEditorLine without = readBirthLineForEditor(cp("05.11 Маши"), 2026);
    EXPECT_FALSE(without.withYear);
    EXPECT_EQ(utf8(without.text), "Маши");
    EXPECT_EQ(without.date, (EditorDate{2026, 11, 5}));
    EXPECT_EQ(buildBirthLine(*without.date, without.withYear, without.text), cp("05.11 Маши"));
}

TEST(BirthEditorLines, LeapDayWithoutYearOpensInEveryYear)
{
    for (int year : {2024, 2025, 2026, 2027, 2100}) {
        const BirthEditorLine l = readBirthLineForEditor("29.02 x", year);
        ASSERT_EQ(l.error, EditorReadError::None) << year;
        EXPECT_EQ(l.date->month, 2u);
        EXPECT_EQ(l.date->day, 29u);
        EXPECT_GE(l.date->year, year);
        EXPECT_EQ(buildBirthLine(*l.date, false, l.text), "29.02 x") << year;
    }
}

TEST(BirthEditorLines, LinesThatHoldNoDate)
{
    EXPECT_EQ(readBirthLineForEditor("05.11", 2026).error, EditorReadError::TooShort);
    const BirthEditorLine bad = readBirthLineForEditor("29.02.1975 x", 2026);
    EXPECT_EQ(bad.error, EditorReadError::NotADate);
    EXPECT_TRUE(bad.withYear); // what the line sets is set all the same
    EXPECT_EQ(bad.text, "x");
    EXPECT_EQ(readBirthLineForEditor("31.04 x", 2026).error, EditorReadError::NotADate);
    EXPECT_EQ(readBirthLineForEditor("05.11.19 x", 2026).error, EditorReadError::NotADate);
}

TEST(DateEditorLines, FixedDatesBuildAndReadBack)
{
    const std::string with = buildFixedDateLine({1961, 4, 12}, true, cp("Старт"));
    const std::string without = buildFixedDateLine({1961, 4, 12}, false, cp("Старт"));
    EXPECT_EQ(with, cp("  12.04.1961 Старт"));
    EXPECT_EQ(without, cp("  12.04 Старт"));

    const DateEditorLine a = readDateLineForEditor(with, 2026);
    EXPECT_FALSE(a.floating);
    EXPECT_TRUE(a.withYear);
    EXPECT_EQ(a.date, (EditorDate{1961, 4, 12}));
    EXPECT_EQ(utf8(a.text), "Старт");
    const DateEditorLine b = readDateLineForEditor(without, 2026);
    EXPECT_FALSE(b.withYear);
    EXPECT_EQ(b.date, (EditorDate{2026, 4, 12}));
    EXPECT_EQ(buildFixedDateLine(*b.date, false, b.text), without);

    const DateEditorLine leap = readDateLineForEditor("  29.02 x", 2026);
    ASSERT_EQ(leap.error, EditorReadError::None);
    EXPECT_EQ(buildFixedDateLine(*leap.date, false, leap.text), "  29.02 x");
    EXPECT_EQ(readDateLineForEditor("  05.1", 2026).error, EditorReadError::TooShort);

    // Written by hand without the two blanks: opened as the fixed date it is,
    // and written back with them.
    const DateEditorLine hand = readDateLineForEditor(cp("05.01 День рождения Маши"), 2026);
    ASSERT_EQ(hand.error, EditorReadError::None);
    EXPECT_FALSE(hand.floating);
    EXPECT_FALSE(hand.withYear);
    EXPECT_EQ(hand.date, (EditorDate{2026, 1, 5}));
    EXPECT_EQ(buildFixedDateLine(*hand.date, false, hand.text), cp("  05.01 День рождения Маши"));
    const DateEditorLine handYear = readDateLineForEditor(cp("12.04.1961 Старт"), 2026);
    EXPECT_TRUE(handYear.withYear);
    EXPECT_EQ(handYear.date, (EditorDate{1961, 4, 12}));
    EXPECT_EQ(utf8(handYear.text), "Старт");
    EXPECT_EQ(readDateLineForEditor(cp("32.01 x"), 2026).error, EditorReadError::NotADate);
}

TEST(DateEditorLines, FloatingDateBuildsTheExactBytes)
{
    const FloatingBuild b = buildFloatingDateLine(6, 1, 7, cp("Праздник"));
    EXPECT_EQ(b.choice, FloatingChoice::Complete);
    EXPECT_EQ(b.line, cp("Вс08.08 Праздник"));
    EXPECT_EQ(buildFloatingDateLine(0, 0, 0, "a\nb").line, cp("Пн01.01 a b"));
}

TEST(DateEditorLines, LastWeekStartsByMonth)
{
    struct Row { int month; const char* start; };
    for (const Row r : {Row{0, "25"}, Row{1, "22"}, Row{3, "24"}, Row{7, "25"}, Row{5, "24"}, Row{8, "24"},
                        Row{10, "24"}, Row{11, "25"}}) {
        const std::string line = buildFloatingDateLine(0, 4, r.month, "x").line;
        EXPECT_EQ(line.substr(2, 2), r.start) << "month " << r.month;
    }
}

TEST(DateEditorLines, MissingChoicesAreNamedWeekdayFirst)
{
    EXPECT_EQ(buildFloatingDateLine(-1, -1, -1, "").choice, FloatingChoice::NoWeekDay);
    EXPECT_EQ(buildFloatingDateLine(-1, 2, 3, "").choice, FloatingChoice::NoWeekDay);
    EXPECT_EQ(buildFloatingDateLine(2, -1, -1, "").choice, FloatingChoice::NoWeek);
    EXPECT_EQ(buildFloatingDateLine(2, 4, -1, "").choice, FloatingChoice::NoMonth);
}

TEST(DateEditorLines, FloatingDateReadsItsItems)
{
    const DateEditorLine l = readDateLineForEditor(cp("Вс08.08 Праздник"), 2026);
    EXPECT_TRUE(l.floating);
    EXPECT_EQ(l.weekDay, 6);
    EXPECT_EQ(l.week, 1);
    EXPECT_EQ(l.month, 7);
    EXPECT_EQ(utf8(l.text), "Праздник");
    // February's last week is written as its fourth: it opens as "4-я".
    EXPECT_EQ(readDateLineForEditor(buildFloatingDateLine(3, 4, 1, "x").line, 2026).week, 3);
    EXPECT_EQ(readDateLineForEditor(cp("Пт25.10 x"), 2026).week, 4);
    EXPECT_EQ(readDateLineForEditor(cp("Пт24.11 x"), 2026).week, 4);
    // Bytes that match no item select nothing; a byte 6 other than a blank cuts eleven bytes.
    const DateEditorLine odd = readDateLineForEditor("Xx03.13_abcdefghij", 2026);
    EXPECT_EQ(odd.weekDay, -1);
    EXPECT_EQ(odd.week, -1);
    EXPECT_EQ(odd.month, -1);
    EXPECT_EQ(odd.text, "fghij");
}

} // namespace

namespace {

// Line breaks become blanks; a character carried after byte 0A is no break.
TEST(JoinLines, BreaksBecomeBlanksAndCarriedCharactersStay)
{
    const std::string carried = zor::utf8form::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        std::string text;
        std::string joined;
    } cases[] = {
        {"CR LF, CR and LF", "a\r\nb\rc\nd", "a b c d"},
        {"carried", "a" + carried + "b", "a" + carried + "b"},
        {"break before carried", "a\n" + carried, "a " + carried},
        {"CR before carried", "a\r" + carried, "a " + carried},
        {"carried at the end of a break run", "\r\n\n" + carried + "\n", "  " + carried + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zor::events::joinLines(c.text), c.joined);
    }
}

} // namespace

TEST(DateEditorLines, EasterLinesBuildAndReadBack)
{
    const struct {
        bool orthodox;
        int days;
        const char* text;
        const char* line;
    } rows[] = {
        {true, 49, "Троица", "П+49 Троица"}, {true, -7, "Вербное воскресенье", "П-7 Вербное воскресенье"},
        {false, 0, "Пасха", "З+0 Пасха"},    {true, -99, "", "П-99 "},
        {false, 999, "a\nb", "З+999 a b"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string line = buildEasterDateLine(r.orthodox, r.days, cp(r.text));
        EXPECT_EQ(line, cp(r.line));
        const DateEditorLine back = readDateLineForEditor(line, 2026);
        EXPECT_TRUE(back.easter);
        EXPECT_FALSE(back.floating);
        EXPECT_EQ(back.orthodox, r.orthodox);
        EXPECT_EQ(back.easterDays, r.days);
        EXPECT_EQ(utf8(back.text), utf8(joinLines(cp(r.text))));
    }
    // A malformed one is none: it opens as a floating date with nothing chosen.
    const DateEditorLine odd = readDateLineForEditor(cp("П+1000 x"), 2026);
    EXPECT_FALSE(odd.easter);
    EXPECT_EQ(odd.weekDay, -1);
}
