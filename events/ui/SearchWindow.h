#pragma once
// What the event list window needs of the birthday search, and where the
// search window comes from: it is made at its first showing, for the folder
// and owner given beforehand, and kept (with its results) while its owner lives.

#include <filesystem>

class QWidget;

namespace zor::events::ui {

// The search window, once made, searches dataDir's Birthdays.txt and belongs
// to owner. Nothing is made here; a window made already stays as it is.
void makeSearchWindowOnDemand(std::filesystem::path dataDir, QWidget* owner);

// Shows the search window modally, making it the first time; returns when it closes.
void showSearchWindow();

} // namespace zor::events::ui
