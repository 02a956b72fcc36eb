#pragma once
// Starting the program when the user logs on.

#include <filesystem>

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

// An XDG autostart desktop entry, $XDG_CONFIG_HOME/autostart/zoryanka.desktop.
// An entry that the desktop switched off (Hidden=true, or
// X-GNOME-Autostart-enabled=false) reads as off; enabling replaces it.
class XdgAutostart final : public Autostart {
public:
    XdgAutostart();
    explicit XdgAutostart(std::filesystem::path entryFile);

    bool isEnabled() override;
    bool prepare() override;
    bool enable(const std::filesystem::path& executable) override;
    void disable() override;

    const std::filesystem::path& entryFile() const { return file_; }

    // The desktop entry's text for the executable.
    static std::string entryText(const std::filesystem::path& executable);
    // The executable's path quoted and escaped by the Desktop Entry rules for Exec.
    static std::string quoteExec(const std::string& path);

private:
    std::filesystem::path file_;
};

} // namespace zor
