#include "events/core/LineProblems.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

using namespace zor::events;
using zor::events::test::cp;

namespace {

struct ProblemRow {
    SortMode mode;
    const char* line; // UTF-8
    std::optional<LineProblem> problem;
};

TEST(LineProblems, NameWhyTheScanCannotReadALine)
{
    const auto B = SortMode::Birthdays;
    const auto D = SortMode::Dates;
    const ProblemRow rows[] = {
        {B, "05.11.1975 Маши", std::nullopt},
        {B, "05.11 Маши", std::nullopt},
        {B, "29.02 Маши", std::nullopt},
        {B, "29.02.1976 Маши", std::nullopt},
        {B, "", std::nullopt},
        {B, "05.11", LineProblem::TooShort},
        {B, "Маша 05.11", LineProblem::NoDate},
        {B, "31.04 Маши", LineProblem::NoDate},
        {B, "05.11.19 Маши", LineProblem::YearNotNumber},
        {B, "29.02.1975 Маши", LineProblem::NoLeapDay},
        {D, "  08.03 Праздник", std::nullopt},
        {D, "  12.04.1961 Старт", std::nullopt},
        {D, "Вс08.08 Праздник", std::nullopt},
        {D, "  08.03", LineProblem::TooShort},
        {D, "Вс08.0", LineProblem::TooShort},
        {D, "  08/03 x", LineProblem::NoDate},
        {D, "  12.04.19xx Старт", LineProblem::YearNotNumber},
        {D, "  29.02.1975 x", LineProblem::NoLeapDay},
        {D, "Xy08.08 x", LineProblem::UnknownWeekday},
        {D, "Вс32.08 x", LineProblem::NoDate},
    };
    for (const ProblemRow& r : rows)
        EXPECT_EQ(lineProblem(cp(r.line), r.mode), r.problem) << r.line;
}

} // namespace
