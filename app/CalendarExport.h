#pragma once
// «Экспорт в календарь…»: the listed files' events written as an iCalendar
// file the user picks, for a calendar program to import or subscribe to.

#include "platform/core/SettingsStore.h"

#include <filesystem>

namespace zor {

// Asks for the file (a save dialog, ".ics"), writes the calendar of both
// lists' files in one step (a link only with the user's leave) and tells
// what it wrote and what it could not read. Nothing when the dialog is
// cancelled; a list or a write that fails throws AppError for the error box.
void exportCalendarAsked(SettingsStore& store, const std::filesystem::path& dataDir, bool noImen);

} // namespace zor
