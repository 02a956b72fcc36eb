#pragma once
// What the event list window needs of the birthday search, and where the
// search window comes from: it is made at its first showing, for the folder
// given beforehand, and kept (with its results) until it is forgotten.

#include <filesystem>

namespace zor::events::ui {

// The search window, once made, searches dataDir's Birthdays.txt; it has no
// owner. Nothing is made here; a window made already stays as it is.
void makeSearchWindowOnDemand(std::filesystem::path dataDir);
// Nothing more is made; the caller deletes a window made already.
void forgetSearchWindow();

// Shows the search window modally, making it the first time; returns when it closes.
void showSearchWindow();

} // namespace zor::events::ui
