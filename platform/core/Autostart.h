#pragma once
// Starting the program when the user logs on; each system's platform
// library has its own kind of entry.

#include <filesystem>
#include <memory>

namespace zor {

class Autostart {
public:
    virtual ~Autostart() = default;
    // True when the entry exists and the desktop would start it.
    virtual bool isEnabled() = 0;
    // Makes sure the place of the entry exists (the autostart folder); false when it cannot be made.
    virtual bool prepare() = 0;
    // Writes the entry for the executable, replacing an earlier one; false on failure.
    virtual bool enable(const std::filesystem::path& executable) = 0;
    // Removes the entry; a missing one is no error, and nothing is reported.
    virtual void disable() = 0;
};

// This system's entry for the program.
std::unique_ptr<Autostart> makeAutostart();

} // namespace zor
