#include "events/core/EventSort.h"

#include "EventTestSupport.h"
#include "platform/core/Utf8Form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zor::events;
using zor::events::test::cp;
using zor::events::test::utf8;

namespace {

std::vector<std::string> sortedUtf8(std::vector<std::string> utf8Lines, SortMode mode)
{
    std::vector<std::string> lines;
    for (const auto& l : utf8Lines)
        lines.push_back(cp(l));
    sortEventLines(lines, mode);
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(utf8(l));
    return out;
}

struct SortCase {
    const char* name;
    SortMode mode;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrder, GivesTheWindowsOrder)
{
    const SortCase& c = GetParam();
    EXPECT_EQ(sortedUtf8(c.input, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrder,
    ::testing::Values(
        SortCase{"BirthdaysByMonthThenDay", SortMode::Birthdays,
                 {"15.03.1980 Пети", "01.12 Оли", "02.03.1990 Вани"},
                 {"02.03.1990 Вани", "15.03.1980 Пети", "01.12 Оли"}},
        // At position 7 the byte of "М" counts as negative, below the digit 1.
        SortCase{"NameDayBeforeBirthdayOnTheSameDay", SortMode::Birthdays,
                 {"05.11.1975 Ивана", "05.11 Маши"},
                 {"05.11 Маши", "05.11.1975 Ивана"}},
        SortCase{"LongerLineBeforeItsPrefix", SortMode::Birthdays,
                 {"05.11 Маша", "05.11 Маша Петрова"},
                 {"05.11 Маша Петрова", "05.11 Маша"}},
        SortCase{"EmptyLinesLast", SortMode::Birthdays,
                 {"", "01.12 Оли", "", "02.03 Вани"},
                 {"02.03 Вани", "01.12 Оли", "", ""}},
        SortCase{"LatinAfterCyrillicAtTheSamePosition", SortMode::Birthdays,
                 {"01.01 Z", "01.01 Я", "01.01 a"},
                 {"01.01 Я", "01.01 Z", "01.01 a"}},
        SortCase{"DatesIgnoreTheAbbreviationAndKind", SortMode::Dates,
                 {"Вс08.08 Праздник", "  08.03 Женский день", "Пн01.08 Первый"},
                 {"  08.03 Женский день", "Пн01.08 Первый", "Вс08.08 Праздник"}},
        SortCase{"DatesWithYearAfterTheDayAndMonth", SortMode::Dates,
                 {"  12.04.1961 Старт", "  12.04 Старт", "  01.04 Смех", ""},
                 {"  01.04 Смех", "  12.04 Старт", "  12.04.1961 Старт", ""}}),
    [](const ::testing::TestParamInfo<SortCase>& test) { return std::string(test.param.name); });

// A character that Windows-1251 lacks, carried from a UTF-8 file, sorts
// after every byte at its position, in both modes and both sorts.
TEST(SortOrder, ACharacterWindows1251LacksSortsAfterEveryByte)
{
    const std::string emoji = zor::utf8form::fromUtf8("\xF0\x9F\x98\x80");
    const std::string greek = zor::utf8form::fromUtf8("\xCE\xB1");
    for (SortMode mode : {SortMode::Birthdays, SortMode::Dates}) {
        SCOPED_TRACE(mode == SortMode::Birthdays ? "birthdays" : "dates");
        const std::string head = mode == SortMode::Birthdays ? "01.01 " : "  01.01 ";
        std::vector<std::string> lines{head + emoji + "a", head + greek};
        for (int b = 1; b < 256; ++b)
            if (b != '\n')
                lines.push_back(head + std::string(1, static_cast<char>(b)) + "a");
        std::vector<std::string> selected = lines;
        selectionSortLines(selected, mode);
        sortEventLines(lines, mode);
        EXPECT_EQ(lines, selected);
        ASSERT_EQ(lines.size(), 256u);
        EXPECT_EQ(lines[254], head + greek);      // by code point among themselves
        EXPECT_EQ(lines[255], head + emoji + "a");
        EXPECT_TRUE(comesAfter(head + emoji, head + "\x7F", mode));
        EXPECT_FALSE(comesAfter(head + "\x7F", head + emoji, mode));
    }
}

TEST(SortOrder, ComparisonIsNotSymmetricForLinesThatAgreeOnAllTheirPositions)
{
    // Position 3 is never compared in birthdays mode, so these agree everywhere.
    EXPECT_TRUE(comesAfter("05.11 A", "05-11 A", SortMode::Birthdays));
    EXPECT_TRUE(comesAfter("05-11 A", "05.11 A", SortMode::Birthdays));
    EXPECT_TRUE(comesAfter("", "", SortMode::Dates));
    EXPECT_FALSE(comesAfter("05.11 AB", "05.11 A", SortMode::Birthdays));
}

TEST(SortOrder, EqualLinesSwapPlacesAsTheSelectionSortSwapsThem)
{
    // Three lines of one class: the selection sort takes the last of them first.
    std::vector<std::string> lines{"01.01 a", "01-01 a", "01/01 a", "00.00"};
    std::vector<std::string> expected = lines;
    selectionSortLines(expected, SortMode::Birthdays);
    sortEventLines(lines, SortMode::Birthdays);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(expected, (std::vector<std::string>{"00.00", "01.01 a", "01-01 a", "01/01 a"}));
}

// Random files of lines over a small alphabet, so that equal lines, lines
// equal on all compared positions, prefixes and empty lines are common, in
// any order.
std::vector<std::string> randomFile(std::mt19937& rng, std::size_t n)
{
    static const std::string alphabet = std::string("0125. ") + "\xcc\xe0" + "Az";
    std::uniform_int_distribution<std::size_t> length(0, 16), pick(0, alphabet.size() - 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i) {
        std::string l;
        for (std::size_t k = length(rng); k > 0; --k)
            l += alphabet[pick(rng)];
        lines.push_back(l);
    }
    // A few copies and prefixes of lines already there.
    for (std::size_t i = 0; i + 3 < n; i += 7) {
        lines[i + 1] = lines[i];
        lines[i + 2] = lines[i].substr(0, lines[i].size() / 2);
        // One byte short: the two agree up to where the shorter ends.
        lines[i + 3] = lines[i].substr(0, lines[i].size() - (lines[i].empty() ? 0 : 1));
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    return lines;
}

TEST(SortOrder, FastSortGivesTheSelectionSortsOrderOnRandomFiles)
{
    std::mt19937 rng(20240611);
    for (SortMode mode : {SortMode::Birthdays, SortMode::Dates}) {
        for (std::size_t n : {0u, 1u, 2u, 3u, 5u, 17u, 64u, 300u}) {
            for (int round = 0; round < 30; ++round) {
                std::vector<std::string> fast = randomFile(rng, n);
                std::vector<std::string> plain = fast;
                selectionSortLines(plain, mode);
                sortEventLines(fast, mode);
                ASSERT_EQ(fast, plain) << "n=" << n << " round " << round;
            }
        }
    }
}

} // namespace
