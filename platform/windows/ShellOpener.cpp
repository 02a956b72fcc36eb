#include "platform/windows/ShellOpener.h"

#include "platform/qt/DesktopOpener.h"
#include "platform/qt/SystemServices.h"
#include "platform/qt/Text.h"

#include <QDir>

#include <system_error>

namespace zor {

std::unique_ptr<Opener> makeOpener()
{
    return std::make_unique<ShellOpener>();
}

void ShellOpener::open(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    QString target = fromPath(path);
    if (!DesktopOpener::isLink(target)) {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        target = QDir::toNativeSeparators(fromPath(ec ? path : full));
    }
    // No parameters: the text is one file's name, never split into arguments.
    shellExecute_(nullptr, L"open", reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace zor
