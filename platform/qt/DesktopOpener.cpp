#include "platform/qt/DesktopOpener.h"

#include "platform/core/Process.h"
#include "platform/qt/Text.h"

#include <QDesktopServices>
#include <QProcess>

#include <system_error>

namespace zor {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool DesktopOpener::isLink(const QString& text)
{
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    // One letter before the colon is a drive ("C:\..."), not a scheme.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 2 || !isAsciiLetter(text[0]))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

DesktopOpener::DesktopOpener(StartProgram startProgram, OpenUrl openUrl)
    : startProgram_(std::move(startProgram)), openUrl_(std::move(openUrl))
{
}

void DesktopOpener::open(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    if (const QString text = fromPath(path); isLink(text)) {
        // The whole text is the link, as it stands; a text that is no valid
        // URL opens nothing.
        const QUrl url(text, QUrl::TolerantMode);
        if (url.isValid())
            openUrl_(url);
        return;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        full = path;
    // An absolute path also keeps QProcess from looking a bare name up in PATH.
    const QString file = fromPath(full);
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
