#pragma once
// The two lists of event files in the settings store: the values "item1",
// "item2", ... under \Software\Brisvale\Quillon\Dates and ...\Birthdays.

#include "platform/core/SettingsStore.h"

#include <string>
#include <vector>

namespace zor::events {

enum class FileList { Dates, Birthdays };

// The list's key path from the store's root.
std::string fileListKey(FileList list);

// Reads a list: the application key is opened (created when missing), the
// list's key is not created; a missing key is an empty list. Every value in
// stored order, read as text (a missing value or no data is empty text).
// A value of another type throws AppError "Invalid data type for '<name>'".
std::vector<std::string> readFileList(SettingsStore& store, FileList list);

} // namespace zor::events
