#include "app/TodayReminder.h"

#include "app/AppIcon.h"
#include "widgets/PaneText.h"

#include "platform/core/AppError.h"
#include "platform/core/Plural.h"
#include "platform/core/StoreLayout.h"
#include "platform/qt/DesktopNotifier.h"
#include "platform/qt/TrayIcon.h"


namespace zor {

namespace {

const QString TodayPhrase = QStringLiteral("Сегодня ");
constexpr char TodayFirstByte = '\xD1'; // "С" in Windows-1251
const QString AppName = QStringLiteral("Зорянка");
const std::string LastNotifiedValue = "LastNotified";

void addTodayLines(const PaneText& pane, QStringList& lines)
{
    for (int i = 0; i < pane.lineCount(); ++i) {
        // Only a line whose first byte is the phrase's is made into text.
        const std::string_view bytes = pane.lineBytes(i);
        if (bytes.empty() || bytes.front() != TodayFirstByte)
            continue;
        const QString line = pane.lineText(i);
        if (line.startsWith(TodayPhrase))
            lines.push_back(line.mid(TodayPhrase.size()).trimmed()); // the description's own leading blank too
    }
}

std::string dayText(std::chrono::year_month_day day)
{
    return QString::asprintf("%02u.%02u.%04d", static_cast<unsigned>(day.day()), static_cast<unsigned>(day.month()),
                             static_cast<int>(day.year()))
        .toStdString();
}

// The day last reminded of; a value of another type counts as none.
std::optional<std::string> lastNotified(SettingsStore& store)
{
    try {
        return settings::readTextValue(store, settings::AppKey, LastNotifiedValue);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace

QStringList todayLines(const PaneText& dates, const PaneText& birth)
{
    QStringList lines;
    addTodayLines(dates, lines);
    addTodayLines(birth, lines);
    return lines;
}

QString todayNoticeBody(const QStringList& lines)
{
    QStringList shown = lines.mid(0, NoticeLines);
    if (lines.size() > NoticeLines)
        shown.push_back(QStringLiteral("и ещё %1").arg(lines.size() - NoticeLines));
    return shown.join(QLatin1Char('\n'));
}

QString todayToolTip(qsizetype count)
{
    if (count <= 0)
        return AppName;
    const char* word = "событий";
    switch (pluralForm(count)) {
    case PluralForm::One:
        word = "событие";
        break;
    case PluralForm::Few:
        word = "события";
        break;
    case PluralForm::Many:
        break;
    }
    return QStringLiteral("%1 — сегодня %2 %3").arg(AppName).arg(count).arg(QString::fromUtf8(word));
}

TodayReminder::TodayReminder(SettingsStore& store, TrayIcon& icon, QObject* parent)
    : QObject(parent), store_(store), icon_(icon), notifier_(createDesktopNotifier(this))
{
    connect(notifier_, &DesktopNotifier::answered, this, &TodayReminder::answered);
    connect(notifier_, &DesktopNotifier::clicked, this, &TodayReminder::clicked);
    // The icon's own message stands in for the desktop's notice, a click on
    // it too (the icon shows no other message).
    connect(&icon_, &TrayIcon::messageClicked, this, &TodayReminder::clicked);
}

QString iconToolTip(qsizetype count, const QStringList& skippedLines)
{
    QStringList tip{todayToolTip(count)};
    tip.append(skippedLines);
    return tip.join(QLatin1Char('\n'));
}

void TodayReminder::showCount(qsizetype count, const QStringList& skippedLines)
{
    count_ = count;
    skippedLines_ = skippedLines;
    const QString tip = iconToolTip(count, skippedLines);
    icon_.setToolTip(note_.isEmpty() ? tip : tip + QLatin1Char('\n') + note_);
}

void TodayReminder::setNote(const QString& note)
{
    note_ = note;
    showCount(count_, skippedLines_);
}

void TodayReminder::remind(const QStringList& lines, std::chrono::year_month_day day)
{
    const std::string today = dayText(day);
    if (lines.isEmpty() || lastNotified(store_) == today)
        return;
    // Kept before the desktop answers: a start a moment later the same day
    // reminds no more, whatever the desktop does with this notice.
    store_.setText(settings::AppKey, LastNotifiedValue, today);
    summary_ = QStringLiteral("Сегодня");
    body_ = todayNoticeBody(lines);
    notifier_->notify(DesktopNotice{AppName, QStringLiteral("zoryanka"), summary_, body_, QStringLiteral("Показать"),
                                    appIconPixmap(48).toImage()});
}

void TodayReminder::answered(bool shown)
{
    // Without the desktop's service the icon says it instead.
    if (!shown)
        icon_.showMessage(summary_, body_);
}

} // namespace zor
