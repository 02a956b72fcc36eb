#pragma once
// The autostart entry of the Linux desktops.

#include "platform/core/Autostart.h"

#include <filesystem>
#include <string>

namespace zor {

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

    // The desktop entry's text for the executable, with the program's icon
    // by its name in the icon theme.
    static std::string entryText(const std::filesystem::path& executable);
    // The executable's path quoted and escaped by the Desktop Entry rules for Exec.
    static std::string quoteExec(const std::string& path);

private:
    std::filesystem::path file_;
};

} // namespace zor
