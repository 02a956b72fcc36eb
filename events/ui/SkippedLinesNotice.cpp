#include "events/ui/SkippedLinesNotice.h"

#include "events/ui/DatBirthFilesU.h"
#include "platform/qt/Text.h"

namespace zor::events::ui {

void forgetSkippedLines()
{
    takeSkippedLines();
}

QStringList skippedLinesNotice(const std::vector<SkippedLines>& skipped)
{
    QStringList lines;
    for (const SkippedLines& s : skipped) {
        const QString menu = s.list == FileList::Dates ? QStringLiteral("Разное → Даты")
                                                       : QStringLiteral("Разное → Дни рождения");
        lines.append(QStringLiteral("В файле «%1» не прочитано строк: %2 — откройте его в «%3»")
                         .arg(fileNamePart(fromUtf8(s.path)), QString::number(s.count), menu));
    }
    return lines;
}

QStringList takeSkippedLinesNotice()
{
    return skippedLinesNotice(takeSkippedLines());
}

} // namespace zor::events::ui
