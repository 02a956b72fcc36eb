#pragma once
// The user's settings store as a system keeps it: a settings store that also
// collects what the user should learn about it (lines of its file it did not
// understand, a file it kept aside), each notice told once.

#include "platform/core/SettingsStore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zor {

class NoticingStore : public SettingsStore {
public:
    // The notices not yet taken, oldest first (UTF-8, Russian); taking empties the list.
    virtual std::vector<std::string> takeNotices() = 0;
    // Called whenever a notice arrives while none is waiting; it must not call
    // back into the store at once (the store is in the middle of an operation).
    virtual void setNoticeListener(std::function<void()> listener) = 0;
};

// The user's settings store in this system's place for it.
std::unique_ptr<NoticingStore> makeSettingsStore();

} // namespace zor
