#pragma once

#include "platform/core/NoticingStore.h"

#include <functional>
#include <memory>

namespace zor {

// The user's settings store where this system keeps it; the wiring
// (app/main.cpp) names the system's kind.
struct SettingsPlace {
    std::function<std::unique_ptr<NoticingStore>()> open;
    // Whether that store has surely never been written.
    std::function<bool()> isNew;
};

// Start-up: the application, the single running copy, the platform services
// and the program in its icon; then the event loop until the program ends.
int runApplication(int argc, char** argv, const SettingsPlace& place);

} // namespace zor
