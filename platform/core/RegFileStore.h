#pragma once
// The settings store kept as one text file in the registry export layout:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Brisvale\Quillon]
//   "Color"="clBtnHighlight"
//   "days"=dword:00000014
//
// Text values are written "name"="text" with \ and " escaped; expandable text
// is hex(2): of its UTF-16LE bytes with the closing zero, binary hex:, whole
// numbers dword:. Keys and values keep the order in which they were written.
// The file is read afresh for every operation, written atomically, and not
// created until something is written. A file that does not parse makes every
// read throw AppError naming the file and the line; a later write first moves
// it aside as "<name>.unreadable" (numbered when that exists), makes its change
// in a new file and then still throws, saying where the old file was kept.

#include "platform/core/SettingsStore.h"

#include <filesystem>

namespace zor {

class RegFileStore final : public SettingsStore {
public:
    explicit RegFileStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/zoryanka/settings.reg, ~/.config when the variable is unset or empty.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return file_; }

    bool openKey(const std::string& path, bool create) override;
    std::vector<std::string> valueNames(const std::string& path) override;
    std::optional<StoredValue> value(const std::string& path, const std::string& name) override;
    bool setText(const std::string& path, const std::string& name, const std::string& text) override;
    void deleteValue(const std::string& path, const std::string& name) override;

private:
    std::filesystem::path file_;
};

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config.
std::filesystem::path xdgConfigHome();

} // namespace zor
