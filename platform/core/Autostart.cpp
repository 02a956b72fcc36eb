#include "platform/core/Autostart.h"

#include "platform/core/AppError.h"
#include "platform/core/RegFileStore.h"
#include "platform/core/TextFile.h"

#include <system_error>

namespace zor {

XdgAutostart::XdgAutostart() : XdgAutostart(xdgConfigHome() / "autostart" / "zoryanka.desktop") {}

XdgAutostart::XdgAutostart(std::filesystem::path entryFile) : file_(std::move(entryFile)) {}

bool XdgAutostart::isEnabled()
{
    return fileExists(file_);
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
