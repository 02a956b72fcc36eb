#include "platform/qt/DesktopOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>

#include <system_error>
#include <unistd.h>

namespace zor {

namespace {

bool isProgram(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

DesktopOpener::DesktopOpener(StartProgram startProgram, OpenUrl openUrl)
    : startProgram_(std::move(startProgram)), openUrl_(std::move(openUrl))
{
}

void DesktopOpener::open(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        full = path;
    // An absolute path also keeps QProcess from looking a bare name up in PATH.
    const QString file = QFile::decodeName(QByteArray::fromStdString(full.native()));
    if (isProgram(full))
        startProgram_(file);
    else
        openUrl_(QUrl::fromLocalFile(file));
}

bool DesktopOpener::startDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}

bool DesktopOpener::openWithDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace zor
