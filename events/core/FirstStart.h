#pragma once
// The very first start: a new user's lists of event files name the user's
// copies of the two samples, so that the panes show holidays and name days
// at once.

#include "platform/core/SettingsStore.h"

#include <filesystem>

namespace zor::events {

// When the store has never been written (storeIsNew: no settings file at
// all) and holds neither list, writes the list Dates with userDir's
// Dates.txt and the list Birthdays with its Birthdays.txt (full paths, as
// "item1"), each copy only when it is a file there; both lists are written,
// so that they exist from then on. Nothing is written when neither copy is
// there. Any other start changes nothing: a user who emptied the lists keeps
// them empty. A store that cannot be written is let be (the next start tries
// again). True when the lists were written.
bool listSamplesAtFirstStart(SettingsStore& store, bool storeIsNew, const std::filesystem::path& userDir);

} // namespace zor::events
