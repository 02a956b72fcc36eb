#pragma once
// The user's settings store as a system keeps it: a settings store that also
// collects what the user should learn about its file (platform/core/StoreNotice.h).

#include "platform/core/SettingsStore.h"
#include "platform/core/StoreNotice.h"
#include "platform/core/TextFile.h"

#include <filesystem>

namespace zor {

class NoticingStore : public SettingsStore, public StoreNoticeSource {
public:
    // Asked before a write goes to the file that a symbolic link at the
    // store's path names; without it such a write fails and writes nothing.
    virtual void setLinkQuestion(LinkQuestion ask) { (void)ask; }
};

// The file that holds the user's settings store, in this system's place for it.
std::filesystem::path settingsFilePath();

} // namespace zor
