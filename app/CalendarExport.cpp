#include "app/CalendarExport.h"

#include "events/core/FileLists.h"
#include "events/core/ICalendar.h"
#include "platform/core/Clock.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/Text.h"

#include <QStringList>

namespace zor {

namespace {

QString reportOf(const events::ExportedCalendar& calendar, const QString& file)
{
    QStringList lines;
    lines << QStringLiteral("В файл «%1» записано событий: %2.").arg(file).arg(calendar.events);
    if (calendar.skippedLines > 0)
        lines << QStringLiteral("Не прочитано строк: %1 — они не вошли в календарь.").arg(calendar.skippedLines);
    for (const std::string& path : calendar.unreadFiles)
        lines << QStringLiteral("Не открывается файл «%1».").arg(QString::fromStdString(path));
    for (const std::string& path : calendar.tooLargeFiles)
        lines << QStringLiteral("Файл «%1» слишком велик и не вошёл в календарь.").arg(QString::fromStdString(path));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void exportCalendarAsked(SettingsStore& store, const std::filesystem::path& dataDir, bool noImen)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Экспорт в календарь");
    options.filter = QStringLiteral("Календарь iCalendar (*.ics);;Все файлы (*)");
    options.defaultSuffix = QStringLiteral("ics");
    options.directory = fromPath(dataDir / "Зорянка.ics");
    const std::optional<QString> chosen = dialogs().saveFile(nullptr, options);
    if (!chosen)
        return;

    events::EventFiles files;
    files.dates = events::readFileList(store, events::FileList::Dates);
    files.birthdays = events::readFileList(store, events::FileList::Birthdays);
    const events::ExportedCalendar calendar = events::exportCalendar(files, {dataDir, noImen, clock().read().utc});

    const std::filesystem::path target = toPath(*chosen);
    writeAskingAboutLinks(nullptr, [&] { writeFileAtomically(target, calendar.text); });
    boxes().message(nullptr, QStringLiteral("Экспорт в календарь"), reportOf(calendar, *chosen));
}

} // namespace zor
