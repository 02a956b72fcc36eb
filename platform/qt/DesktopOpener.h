#pragma once
// Opens what an alarm names: a text that begins with a URL scheme ("https:",
// "mailto:", "file:") goes to the desktop's handler for the link; an
// executable file is started directly, with no arguments and no shell, and a
// file that cannot be started that way, like anything else, goes to the
// desktop's default application for it. Failures are not reported.

#include "platform/core/Opener.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace zor {

class DesktopOpener final : public Opener {
public:
    // Each returns whether it started; a program that did not start is
    // opened as a document, and no other answer is looked at.
    using StartProgram = std::function<bool(const QString& program)>;
    using OpenUrl = std::function<bool(const QUrl& url)>;

    explicit DesktopOpener(StartProgram startProgram = startDetached, OpenUrl openUrl = openWithDesktop);

    void open(const std::filesystem::path& path) override;

    // QProcess::startDetached(program, {}): the program's own path, no arguments.
    static bool startDetached(const QString& program);
    static bool openWithDesktop(const QUrl& url);

    // Whether the text begins with a URL scheme of two characters or more and
    // its colon (one letter before the colon is a drive).
    static bool isLink(const QString& text);

private:
    StartProgram startProgram_;
    OpenUrl openUrl_;
};

} // namespace zor
