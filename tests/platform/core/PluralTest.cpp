#include "platform/core/Plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using zor::PluralForm;
using zor::pluralForm;

namespace {

TEST(Plural, TheTensDecideBeforeTheLastDigit)
{
    const auto One = PluralForm::One, Few = PluralForm::Few, Many = PluralForm::Many;
    const struct {
        std::int64_t n;
        PluralForm form;
    } rows[] = {
        {0, Many},   {1, One},    {2, Few},    {4, Few},    {5, Many},   {11, Many},  {12, Many},
        {13, Many},  {14, Many},  {20, Many},  {21, One},   {22, Few},   {25, Many},  {101, One},
        {111, Many}, {112, Many}, {113, Many}, {114, Many}, {121, One},  {122, Few},  {211, Many},
        {212, Many}, {1001, One}, {1011, Many}, {-1, One},  {-12, Many}, {-22, Few},
    };
    for (const auto& r : rows)
        EXPECT_EQ(pluralForm(r.n), r.form) << r.n;
    // 9223372036854775807 and -9223372036854775808 end in 07 and 08.
    EXPECT_EQ(pluralForm(std::numeric_limits<std::int64_t>::max()), Many);
    EXPECT_EQ(pluralForm(std::numeric_limits<std::int64_t>::min()), Many);
}

} // namespace
