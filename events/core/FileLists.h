#pragma once
// The two lists of event files in the settings store: the values "item1",
// "item2", ... under \Software\Brisvale\Quillon\Dates and ...\Birthdays.
// A path is the bytes that name its file: UTF-8 as a rule, but a path the
// store holds in other bytes (a file name in another encoding) is read and
// written as those very bytes.

#include "platform/core/SettingsStore.h"

#include <string>
#include <vector>

namespace zor::events {

enum class FileList { Dates, Birthdays };

// The list's key path from the store's root.
std::string fileListKey(FileList list);

// Reads a list: the application key is opened (created when missing), the
// list's key is not created; a missing key is an empty list. Every value in
// list order, read as text (a missing value or no data is empty text). List
// order: the values "item<number>" (letter case ignored, no leading zero) by
// their numbers, whatever the order of the store (item2 before item10),
// taking the places such values have in stored order; a value of any other
// name is an entry too, in its stored place.
// A value of another type throws AppError "Invalid data type for '<name>'".
std::vector<std::string> readFileList(SettingsStore& store, FileList list);

// A list as the event-file list window reads it: a value of another type is
// passed over, so that the paths stored after it are not lost.
struct StoredFileList {
    std::vector<std::string> paths;   // the text values, in list order
    std::vector<std::string> names;   // the names they were read from, alongside
    std::vector<std::string> skipped; // the names of the values of another type
    std::size_t storedCount = 0;      // every value under the key
};
StoredFileList readFileListPassingOver(SettingsStore& store, FileList list);

// Writes a list whole, as one change of the store (all of it or nothing):
// the list's key is made to exist; the values named in entries (those the
// reading took as entries, whatever their names), every value "item<number>"
// the key holds (gaps in the numbers or not) and the values "item1" to
// "item<storedCount>" are removed; then each path is written as "item1"
// onward, byte for byte. A value of another name not in entries stays.
// The names in keep (values of another type the reading passed over) are
// neither removed nor written over; the numbering goes past them. Throws
// AppError "Failed to create key <key>" or "Failed to set data for '<name>'"
// with the store unchanged.
void writeFileList(SettingsStore& store, FileList list, std::size_t storedCount,
                   const std::vector<std::string>& paths, const std::vector<std::string>& keep = {},
                   const std::vector<std::string>& entries = {});

} // namespace zor::events
