#pragma once
// The autostart entry of Windows: the value Quill under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run, the
// executable's full path in quotes, so that a path with blanks starts as
// one program.

#include "platform/core/Autostart.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zor {

class RunKeyAutostart final : public Autostart {
public:
    // The entry for this executable: it is on only when the value names it.
    explicit RunKeyAutostart(std::filesystem::path executable);

    bool isEnabled() override;
    bool prepare() override;
    bool enable(const std::filesystem::path& executable) override;
    void disable() override;

    // The value's text for the executable.
    static std::wstring commandFor(const std::filesystem::path& executable);
    // The program a value's text starts: the quoted part when it begins with
    // a quote, else the whole text (a path without quotes or arguments).
    static std::wstring programOf(std::wstring_view command);

private:
    std::filesystem::path executable_;
};

} // namespace zor
