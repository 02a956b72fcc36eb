#include "app/PaneSplit.h"

namespace zor {

int upperPaneHeight(int outerHeight, float paneRatio)
{
    if (paneRatio <= 0.0f)
        return outerHeight;
    return static_cast<int>(static_cast<float>(outerHeight) / paneRatio);
}

float paneRatioAfterDrag(int outerHeight, int upperPaneHeight)
{
    // A pane dragged to nothing would divide by zero; keep it at one pixel.
    const int pane = upperPaneHeight > 0 ? upperPaneHeight : 1;
    return static_cast<float>(outerHeight - 20) / static_cast<float>(pane);
}

} // namespace zor
