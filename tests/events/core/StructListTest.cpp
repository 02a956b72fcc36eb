#include "events/core/structU.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zor::events;
using namespace zor::events::test;

namespace {

constexpr std::int32_t FontColor = 0x00804020;

class StructListTest : public ::testing::Test {
protected:
    void SetUp() override { takeEntries(); }
    void TearDown() override { takeEntries(); }

    // Walks the list both ways and checks that the links agree.
    static std::vector<Entry> walkChecked()
    {
        std::vector<Entry> forward;
        std::size_t bytes = 0;
        const TStruct* prev = nullptr;
        for (const TStruct* e = StructListFirst(); e; e = e->Next) {
            EXPECT_EQ(e->Prev, prev);
            forward.push_back({e->Text, e->DaysLeft});
            bytes += e->Text.size();
            prev = e;
        }
        EXPECT_EQ(StructListLast(), prev);
        EXPECT_EQ(StructCount(), forward.size());
        EXPECT_EQ(StructTextBytes(), bytes);
        return forward;
    }
};

TEST_F(StructListTest, OrdersByDaysLeftAndKeepsTheOrderAddedWithinADay)
{
    AddStruct("3 first", 3);
    AddStruct("0", 0);
    AddStruct("3 second", 3);
    AddStruct("1", 1);
    const std::vector<Entry> expected{{"0", 0}, {"1", 1}, {"3 first", 3}, {"3 second", 3}};
    EXPECT_EQ(walkChecked(), expected);

    RecordingPane pane;
    PrintDates(pane, FontColor);
    ASSERT_EQ(pane.lines.size(), 4u);
    EXPECT_EQ(pane.lines[2].text, "3 first");
    EXPECT_EQ(pane.lines[3].text, "3 second");
}

// The order the walk from the first entry gives is that of a stable sort by
// days left; the list must match it for any mix of values, negatives and
// repeats included, with a new smallest or greatest value at any time.
TEST_F(StructListTest, MatchesAStableSortOfManyEntries)
{
    std::mt19937 rng(20240229);
    std::vector<Entry> added;
    for (int i = 0; i < 5000; ++i) {
        std::int32_t days = static_cast<std::int32_t>(rng() % 60) - 10;
        if (i % 997 == 0)
            days = (i % 2) ? INT32_MAX : INT32_MIN;
        added.push_back({std::to_string(i), days});
        AddStruct(added.back().text, days);
    }
    std::stable_sort(added.begin(), added.end(), [](const Entry& a, const Entry& b) { return a.daysLeft < b.daysLeft; });
    EXPECT_EQ(walkChecked(), added);

    RecordingPane pane;
    PrintBirth(pane, FontColor);
    ASSERT_EQ(pane.lines.size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
        ASSERT_EQ(pane.lines[i].text, added[i].text) << "line " << i;
}

// A print a few lines at a time writes what the whole print writes, and
// between its parts the list holds exactly the entries still to come.
TEST_F(StructListTest, PrintInPartsWritesWhatTheWholePrintWrites)
{
    std::mt19937 rng(7);
    std::vector<Entry> added;
    for (int i = 0; i < 300; ++i) {
        const auto days = static_cast<std::int32_t>(rng() % 12);
        added.push_back({(days == 0 ? "Сегодня " : "Через ") + std::to_string(i), days});
    }
    std::vector<Entry> sorted = added;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.daysLeft < b.daysLeft; });

    for (const std::size_t part :
         {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{300}, std::size_t{1000}}) {
        SCOPED_TRACE("parts of " + std::to_string(part));
        for (const Entry& e : added)
            AddStruct(cp(e.text.c_str()), e.daysLeft);
        RecordingPane pane;
        std::size_t parts = 0;
        for (bool done = false; !done; ++parts) {
            done = PrintSome(pane, FontColor, part);
            ASSERT_EQ(pane.lines.size(), std::min(sorted.size(), (parts + 1) * part));
            std::vector<Entry> left(sorted.begin() + static_cast<std::ptrdiff_t>(pane.lines.size()), sorted.end());
            for (Entry& e : left)
                e.text = cp(e.text.c_str());
            ASSERT_EQ(walkChecked(), left);
            ASSERT_EQ(done, left.empty());
        }
        EXPECT_EQ(parts, (sorted.size() + part - 1) / part);
        for (std::size_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(pane.lines[i], (PaneLine{sorted[i].text, sorted[i].daysLeft == 0 ? TodayColor : FontColor}))
                << "line " << i;
    }
    RecordingPane none;
    EXPECT_TRUE(PrintSome(none, FontColor, 5));
    EXPECT_TRUE(none.lines.empty());
}

TEST_F(StructListTest, PrintColoursTodayRedAndEmptiesTheList)
{
    const struct {
        const char* utf8;
        std::int32_t days;
        std::int32_t color;
    } cases[] = {
        {"Сегодня  Праздник", 0, TodayColor},
        {"Завтра  Праздник", 1, FontColor},
        {"Через 2 дня  Праздник", 2, FontColor},
        {"Сказка, которая начинается с той же буквы", 3, TodayColor},
        {"с строчная", 4, FontColor},
        {"Cyrillic-looking Latin C", 5, FontColor},
    };
    for (const bool births : {false, true}) {
        SCOPED_TRACE(births ? "PrintBirth" : "PrintDates");
        for (const auto& c : cases)
            AddStruct(cp(c.utf8), c.days);
        RecordingPane pane;
        pane.lines.push_back({"kept", 1}); // the print only appends
        (births ? PrintBirth : PrintDates)(pane, FontColor);
        ASSERT_EQ(pane.lines.size(), std::size(cases) + 1);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(pane.lines[i + 1], (PaneLine{cases[i].utf8, cases[i].color}));
        EXPECT_EQ(StructCount(), 0u);
        EXPECT_EQ(StructListFirst(), nullptr);
        EXPECT_EQ(StructListLast(), nullptr);

        RecordingPane again;
        (births ? PrintBirth : PrintDates)(again, FontColor);
        EXPECT_TRUE(again.lines.empty());
    }
}

TEST_F(StructListTest, FontColourIsTheOneGivenToThePrint)
{
    AddStruct(cp("Завтра  a"), 1);
    AddStruct(cp("Через 2 дня  b"), 2);
    RecordingPane pane;
    PrintDates(pane, TodayColor);
    const std::vector<PaneLine> expected{{"Завтра  a", TodayColor}, {"Через 2 дня  b", TodayColor}};
    EXPECT_EQ(pane.lines, expected);
}

// A pane that fails part-way: the lines written are gone from the list, the
// rest stays in order, and new entries still find their places among them.
TEST_F(StructListTest, PaneFailureDropsTheEntryItFailedOnAndKeepsTheOnesAfterIt)
{
    class FailingPane final : public EventPane {
    public:
        void appendLine(const std::string& text, std::int32_t) override
        {
            if (++calls == 2)
                throw std::runtime_error("pane full");
            written.push_back(text);
        }
        int calls = 0;
        std::vector<std::string> written;
    } pane;

    AddStruct("a", 1);
    AddStruct("b", 1);
    AddStruct("c", 1);
    AddStruct("d", 2);
    EXPECT_THROW(PrintDates(pane, FontColor), std::runtime_error);
    EXPECT_EQ(pane.written, std::vector<std::string>{"a"});
    // "b", whose line the pane refused, is gone with "a"; "c" and "d" wait.
    const std::vector<Entry> left{{"c", 1}, {"d", 2}};
    EXPECT_EQ(walkChecked(), left);

    AddStruct("e", 1);
    AddStruct("f", 0);
    const std::vector<Entry> expected{{"f", 0}, {"c", 1}, {"e", 1}, {"d", 2}};
    EXPECT_EQ(walkChecked(), expected);

    RecordingPane rest;
    PrintDates(rest, FontColor);
    std::vector<std::string> texts;
    for (const auto& line : rest.lines)
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"f", "c", "e", "d"}));
    EXPECT_EQ(StructCount(), 0u);
}

} // namespace
