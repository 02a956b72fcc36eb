// The pane's lines: appending one set of lines to another keeps every line
// and its colour, and copies share their lines without one's change showing
// in the other.

#include "widgets/PaneText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zor;

namespace {

using Lines = std::vector<std::pair<std::string, QRgb>>;

constexpr QRgb Red = 0xffff0000;
constexpr QRgb Black = 0xff000000;

PaneText made(const Lines& lines)
{
    PaneText text;
    for (const auto& [bytes, color] : lines)
        text.append(bytes, color);
    return text;
}

Lines linesOf(const PaneText& text)
{
    Lines lines;
    for (int i = 0; i < text.lineCount(); ++i)
        lines.emplace_back(std::string(text.lineBytes(i)), text.lineColor(i));
    return lines;
}

TEST(PaneText, AppendedLinesKeepTheirBytesAndColours)
{
    const Lines first{{"a", Red}, {"", Red}, {"b", Black}};
    const struct {
        const char* what;
        Lines second;
    } cases[] = {
        {"a run of the last colour goes on", {{"c", Black}, {"d", Red}}},
        {"a new colour begins", {{"c", Red}, {"dd", PaneText::PaneColor}}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaneText text = made(first);
        text.append(made(c.second));
        Lines expected = first;
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(linesOf(text), expected);
        const int last = text.lineCount() - 1;
        EXPECT_EQ(text.colorRun(last), made(expected).colorRun(last));
    }
    PaneText twice = made(first);
    twice.append(twice);
    Lines expected = first;
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(linesOf(twice), expected);
}

TEST(PaneText, ACopyKeepsItsLinesWhenTheOtherChanges)
{
    PaneText original = made({{"a", Red}, {"b", Black}});
    PaneText copy = original;
    PaneText intoEmpty;
    intoEmpty.append(original);
    original.append("c", Red);
    copy.append("d", Black);
    EXPECT_EQ(linesOf(original), (Lines{{"a", Red}, {"b", Black}, {"c", Red}}));
    EXPECT_EQ(linesOf(copy), (Lines{{"a", Red}, {"b", Black}, {"d", Black}}));
    EXPECT_EQ(linesOf(intoEmpty), (Lines{{"a", Red}, {"b", Black}}));
    original.clear();
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(original.heapBytes(), 0u);
    EXPECT_EQ(intoEmpty.lineCount(), 2);
}

} // namespace
