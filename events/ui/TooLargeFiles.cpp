#include "events/ui/TooLargeFiles.h"

#include "events/core/EventFileLimits.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Text.h"

#include <QGuiApplication>
#include <QStringList>

namespace zor::events::ui {

void forgetTooLargeFiles()
{
    takeTooLargeFiles();
}

void tellTooLargeFiles(QWidget* owner)
{
    QStringList lines;
    for (const std::string& path : takeTooLargeFiles()) {
        const QString line = QStringLiteral("Файл «%1» слишком велик (%2): он пропущен")
                                 .arg(fromUtf8(path), QString::fromUtf8(EventFileLimitsText));
        if (!lines.contains(line))
            lines.append(line);
    }
    if (!lines.isEmpty())
        boxes().message(owner, QGuiApplication::applicationDisplayName(), lines.join(u'\n'));
}

} // namespace zor::events::ui
