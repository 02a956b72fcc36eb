#pragma once
// What the event list window needs of the birthday search.

namespace zor::events::ui {

// Shows the search window made at start-up, modally; returns when it closes.
void showSearchWindow();

} // namespace zor::events::ui
