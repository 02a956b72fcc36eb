#include "app/PaneSplit.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneSplit, UpperPaneKeepsItsShareCutTowardsZero)
{
    struct Case {
        int outer;
        float ratio;
        int pane;
    };
    const Case cases[] = {
        {500, 2.5f, 200}, {499, 2.5f, 199}, {454, 2.5f, 181}, {600, 2.0f, 300}, {0, 2.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zor::upperPaneHeight(c.outer, c.ratio), c.pane) << c.outer << " / " << c.ratio;
}

TEST(PaneSplit, DraggingSetsTheRatioFromTheOuterHeightLessTwenty)
{
    EXPECT_FLOAT_EQ(zor::paneRatioAfterDrag(500, 240), 2.0f);
    EXPECT_FLOAT_EQ(zor::paneRatioAfterDrag(454, 217), 434.0f / 217.0f);
    // The new ratio then drives the next resize.
    EXPECT_EQ(zor::upperPaneHeight(600, zor::paneRatioAfterDrag(500, 240)), 300);
    // A pane dragged to nothing does not divide by zero.
    EXPECT_GT(zor::paneRatioAfterDrag(500, 0), 0.0f);
}

} // namespace
