#include "platform/linux/XdgAutostart.h"

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/linux/XdgConfig.h"

#include <string_view>
#include <system_error>

namespace zor {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whether a desktop entry's text says that the desktop is not to start it:
// Hidden true (the entry counts as deleted) or X-GNOME-Autostart-enabled
// false (switched off in the desktop's start-up settings). Only the keys of
// the [Desktop Entry] group count; a key given twice counts by its last
// value, and a boolean may be written true/false or 1/0, as desktops read
// them.
bool switchedOff(std::string_view text)
{
    bool inMainGroup = false;
    bool hidden = false;
    bool enabled = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inMainGroup || eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        const bool isTrue = value == "true" || value == "1";
        const bool isFalse = value == "false" || value == "0";
        if (key == "Hidden" && (isTrue || isFalse))
            hidden = isTrue;
        else if (key == "X-GNOME-Autostart-enabled" && (isTrue || isFalse))
            enabled = isTrue;
    }
    return hidden || !enabled;
}

} // namespace

XdgAutostart::XdgAutostart() : XdgAutostart(xdgConfigHome() / "autostart" / "zoryanka.desktop") {}

XdgAutostart::XdgAutostart(std::filesystem::path entryFile) : file_(std::move(entryFile)) {}

bool XdgAutostart::isEnabled()
{
    // Only a regular file is opened, so a pipe or a device in its place
    // cannot hold the reader up; one that cannot be read starts nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec))
        return false;
    try {
        return !switchedOff(readFileBytes(file_));
    } catch (const AppError&) {
        return false;
    }
}

bool XdgAutostart::prepare()
{
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    return !ec && std::filesystem::is_directory(file_.parent_path(), ec);
}

bool XdgAutostart::enable(const std::filesystem::path& executable)
{
    try {
        writeFileAtomically(file_, entryText(executable));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

void XdgAutostart::disable()
{
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

std::string XdgAutostart::entryText(const std::filesystem::path& executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Зорянка\n"
           "Comment=Организатор: события, дни рождения, будильники\n"
           "Exec=" + quoteExec(executable.string()) + "\n"
           // The name in the icon theme, where the install puts the program's icon.
           "Icon=zoryanka\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string XdgAutostart::quoteExec(const std::string& path)
{
    // First the quoting of the Exec command line: the whole path is one quoted
    // argument, with " ` $ \ escaped inside it; % is the field-code escape.
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Then the escapes of a string value, which a reader undoes first: a
    // backslash is doubled, and line ends must not break the line.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

} // namespace zor
