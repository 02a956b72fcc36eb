#include "platform/core/TextForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zor::settings {
namespace {

constexpr std::int32_t Fallback = 20;

TEST(WholeNumber, ReadsTheStoredForms)
{
    struct Case {
        const char* text;
        std::int32_t expected; // Fallback when the text is not a number
    };
    const Case cases[] = {
        {"abc", Fallback},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"0", 0},
        {" 12", 12},
        {"\t12", 12},
        {"12 ", Fallback},
        {"1 2", Fallback},
        {"- 5", Fallback},
        {"", Fallback},
        {"   ", Fallback},
        {"-", Fallback},
        {"0x1E", 30},
        {"0X1e", 30},
        {"$1e", 30},
        {"x1E", 30},
        {"X1e", 30},
        {"-$10", -16},
        {"+0x10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$0000000A", 10},
        {"$123456789", Fallback},
        {"$", Fallback},
        {"0x", Fallback},
        {"$1G", Fallback},
        {"$ 1", Fallback},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", Fallback},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", Fallback},
        {"99999999999999999999999", Fallback},
        {"1.5", Fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(readWholeNumber(c.text, Fallback), c.expected);
        EXPECT_EQ(parseWholeNumber(c.text).has_value(), c.expected != Fallback);
    }
}

TEST(WholeNumber, WritesDecimalThatReadsBack)
{
    struct Case {
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {20, "20"},
        {-5, "-5"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeWholeNumber(c.value), c.text);
        EXPECT_EQ(parseWholeNumber(c.text), c.value);
    }
}

TEST(Flag, ReadsAnyNonZeroNumberAsTrueAndElseTheDefault)
{
    struct Case {
        const char* text;
        std::optional<bool> expected; // nothing: the default is taken
    };
    const Case cases[] = {
        {"1", true}, {"2", true}, {"-1", true}, {"$10", true},
        {"0", false}, {"$0", false}, {"yes", std::nullopt}, {"", std::nullopt}, {"1 ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        for (const bool fallback : {false, true})
            EXPECT_EQ(readFlag(c.text, fallback), c.expected.value_or(fallback));
    }
    EXPECT_EQ(writeFlag(true), "1");
    EXPECT_EQ(writeFlag(false), "0");
}

} // namespace
} // namespace zor::settings
