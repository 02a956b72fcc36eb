#pragma once
// Today's lines of the two panes outside the window: once a day a desktop
// notice with them (the tray icon's message where the desktop has no
// notification service), and the count of them in the tray icon's tooltip,
// with the files whose lines the re-read could not read.

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

namespace zor {

class PaneText;
class DesktopNotifier;
class SettingsStore;
class TrayIcon;

inline constexpr qsizetype NoticeLines = 5; // lines a notice lists before «и ещё N»
// The tooltip's line when the session bus did not answer at start-up.
inline const QString SilentSessionBusNote =
    QStringLiteral("Шина сеанса не отвечает: уведомления и экранный диктор недоступны");

// The lines of the panes that stand for today, upper pane first, as they read
// there without their «Сегодня » and the blanks around the rest.
QStringList todayLines(const PaneText& dates, const PaneText& birth);
// The notice's text: the first NoticeLines lines, then «и ещё N» for the rest.
QString todayNoticeBody(const QStringList& lines);
// «Зорянка — сегодня N событие/события/событий»; «Зорянка» for none.
QString todayToolTip(qsizetype count);
// The icon's tooltip: todayToolTip, then each line of the notice of the
// lines the re-read could not read.
QString iconToolTip(qsizetype count, const QStringList& skippedLines);

class TodayReminder : public QObject {
    Q_OBJECT
public:
    TodayReminder(SettingsStore& store, TrayIcon& icon, QObject* parent);

    // Puts the count of today's lines and the notice of skipped lines into
    // the icon's tooltip.
    void showCount(qsizetype count, const QStringList& skippedLines);
    // A line the tooltip carries below the rest from now on; empty: none.
    void setNote(const QString& note);
    // Shows the notice of today's lines, unless there are none or the day
    // was reminded of already (the store's LastNotified, "dd.MM.yyyy").
    void remind(const QStringList& lines, std::chrono::year_month_day day);

Q_SIGNALS:
    // The user clicked the desktop's notice: the main window is wanted.
    void clicked();

private:
    void answered(bool shown);

    SettingsStore& store_;
    TrayIcon& icon_;
    DesktopNotifier* notifier_;
    QString summary_; // of the notice on its way
    QString body_;
    qsizetype count_ = 0;
    QStringList skippedLines_;
    QString note_;
};

} // namespace zor
