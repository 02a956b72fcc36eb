#pragma once
// The current folder for the one re-read at start-up.

#include "platform/core/SettingsStore.h"

#include <filesystem>

namespace zor {

// The start-up once read the events twice, the second time after the first
// birthday scan had made the data folder current. For the one read to
// find relative date-event paths where that second read found them, the
// data folder is made current first when a birthday file is listed.
void enterFolderOfSecondRead(SettingsStore& store, const std::filesystem::path& dataDir);

} // namespace zor
