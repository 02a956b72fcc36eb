#include "platform/qt/DesktopOpener.h"

#include "platform/core/Process.h"
#include "platform/qt/SystemServices.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>

#include <string_view>
#include <system_error>

namespace zor {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text begins with a URL scheme of two characters or more and
// its colon.
bool isLink(std::string_view text)
{
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    // One letter before the colon is a drive ("C:\..."), not a scheme.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(text[0]))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

// The same on every system that Qt runs on.
std::unique_ptr<Opener> makeOpener()
{
    return std::make_unique<DesktopOpener>();
}

DesktopOpener::DesktopOpener(StartProgram startProgram, OpenUrl openUrl)
    : startProgram_(std::move(startProgram)), openUrl_(std::move(openUrl))
{
}

void DesktopOpener::open(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    if (isLink(path.native())) {
        // The whole text is the link, as it stands; a text that is no valid
        // URL opens nothing.
        const QUrl url(QString::fromStdString(path.native()), QUrl::TolerantMode);
        if (url.isValid())
            openUrl_(url);
        return;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        full = path;
    // An absolute path also keeps QProcess from looking a bare name up in PATH.
    const QString file = QFile::decodeName(QByteArray::fromStdString(full.native()));
    // A document may carry the execute bit (files on NTFS or network mounts
    // often do); when it cannot be started as a program it is opened as one.
    if (isProgramFile(full) && startProgram_(file))
        return;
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
