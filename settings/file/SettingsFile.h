#pragma once
// The user's settings store: the settings file at the place the system keeps
// it (platform/core/NoticingStore.h), held by a RegFileStore.

#include "platform/core/NoticingStore.h"

#include <memory>

namespace zor::settings {

std::unique_ptr<NoticingStore> makeSettingsStore();

// Whether that store has surely never been written: no file (nor link) of its
// name at all. A place that cannot be looked into is not new.
bool settingsStoreIsNew();

} // namespace zor::settings
