#pragma once
// The split between the two panes: the upper pane keeps its share of the
// window's outer height when the window is resized.

namespace zor {

inline constexpr float InitialPaneRatio = 2.5f;

// The upper pane's height for the window's outer height, cut towards zero.
int upperPaneHeight(int outerHeight, float paneRatio);

// The ratio after the user dragged the splitter to the given upper pane height.
float paneRatioAfterDrag(int outerHeight, int upperPaneHeight);

} // namespace zor
