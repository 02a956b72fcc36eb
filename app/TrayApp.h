#pragma once
// The program as it runs in the notification area: the services, the icon and
// its menu, the commands, the one-second timer and the alarms, the re-read of
// the event files and its lines, the today notice, the single copy and the
// end. It needs no window; the main window is a view of it, made the first
// time it is shown, and every other window is opened through it.

#include "alarms/ui/AlarmRunner.h"
#include "events/core/FileLists.h"
#include "events/core/structU.h"
#include "platform/core/Services.h"
#include "settings/core/SettingsOps.h"
#include "settings/ui/RunningSettings.h"
#include "widgets/PaneText.h"

#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace zor {

class ClockWatch;
class EndSignals;
class FolderWatch;
class SingleInstance;
class StepRunner;
class TfmMain;
class Ticker;
class TodayReminder;
class TrayIcon;
struct TextCollection;

// What the re-read calls for every listed file and after each list. The scans
// receive today's date, the look-ahead and the file's path (UTF-8, as listed),
// and are called again, a step each, until they give true; the prints write
// the collected entries into their pane's lines. A hook left empty is the
// event calendar's own scan or print, read or written a slice per step; tests
// may put others in.
struct EventScanHooks {
    using Scan =
        std::function<bool(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path)>;
    using Print = std::function<void(events::EventPane& pane)>;
    Scan scanDates;
    Print printDates;
    Scan scanBirth;
    Print printBirth;
    // How long a step of the own scans and prints goes on before the event
    // loop turns; at 0 a step does one slice (about 256 KB of a file).
    std::chrono::milliseconds stepTime{10};
};

// How every re-read of the event files runs (at start-up, on Ctrl+R, after
// the file lists and the settings, at midnight): at once, before the command
// that asks for it returns, or in steps of a few milliseconds each over turns
// of the event loop, so that the program answers (and its timer ticks) while
// long files are read. The program reads in steps; at once serves the tests
// that look at the panes right after a command.
enum class ReReadMode { AtOnce, InSteps };

// The panes' font and colours, from the settings.
struct PaneLook {
    QFont font;
    QPalette palette;
};

class TrayApp : public QObject, public settings::MainWindowLink {
    Q_OBJECT
public:
    explicit TrayApp(const Services& services, EventScanHooks hooks = {}, ReReadMode reReads = ReReadMode::AtOnce);
    ~TrayApp() override;

    // The user's data folder, set by FormCreate.
    QString dataDir;
    // The applied look-ahead in days; set only by the settings load.
    std::int32_t LookAheadDays = 0;
    // The main window's outer height divided by the upper pane's height.
    float PaneRatio = 0.0f;

    // The re-read's lines of the upper (dates) and lower (birthdays) pane.
    const PaneText& datesText() const { return dates_; }
    const PaneText& birthText() const { return birth_; }
    // The files whose lines the last re-read could not read.
    const QStringList& skippedLines() const { return skipped_; }
    // Today's weekday, as the strip under the panes shows it; empty before
    // FormCreate has set it.
    const QString& weekDay() const { return weekDay_; }
    // The clock of the last tick.
    const QString& clockText() const { return clock_; }
    const PaneLook& paneLook() const { return look_; }
    // The settings of the run, loaded at start-up.
    settings::RunningSettings& runningSettings() { return running_; }
    const settings::RunningSettings& runningSettings() const { return running_; }
    // Whether a re-read has ended: before, the panes show nothing of it.
    bool panesRead() const { return panesRead_; }

    QMenu* PopupMenu1() const { return popupMenu_; }
    TrayIcon* TrayIcon1() const { return trayIcon_; }
    QAction* action(const char* objectName) const;
    // The main window, nullptr until its first showing.
    TfmMain* mainWindow() const { return window_; }
    bool windowVisible() const;

    // Whether the close box hides the window (the applied NoClose).
    bool trayNoClose() const { return trayNoClose_; }
    // False when the desktop has no notification area: the close box then
    // minimises the window.
    bool hasTray() const;

    // At start-up: the program stays in its icon. At login the panel often
    // comes after the programs that start with the session, so the window is
    // shown for want of a notification area only when none has come within
    // wait; the availability is looked at every poll, without blocking, and
    // once the wait is over every latePoll only. When a notification area
    // comes later the icon docks into it, and a window shown only for want of
    // it hides.
    static constexpr std::chrono::milliseconds TrayWait{5000};
    static constexpr std::chrono::milliseconds TrayPoll{250};
    static constexpr std::chrono::milliseconds TrayLatePoll{2000};
    void startInTray(std::chrono::milliseconds wait = TrayWait, std::chrono::milliseconds poll = TrayPoll,
                     std::chrono::milliseconds latePoll = TrayLatePoll);
    // The clock the wait is measured by; tests put their own in.
    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
    void setTrayClock(SteadyNow now) { trayClock_ = std::move(now); }
    // Whether the window is open only because no notification area came.
    bool shownForWantOfTray() const { return shownForWantOfTray_; }
    // The session bus did not answer at start-up: the icon's tooltip says so.
    void noteSilentSessionBus();

    // Handlers.
    void FormCreate();
    // The re-read, in steps or at once as the program was made to read.
    void actReadEventsExecute();
    // The same re-read in steps, whatever the mode: the panes keep their
    // lines until the last step and then get all the new ones at once. A
    // re-read of either kind asked for meanwhile replaces it.
    void readEventsInSteps();
    // The same at once, whatever the mode.
    void readEventsAtOnce();
    bool readingInSteps() const;
    void actWeekDayExecute();
    void readPropExecute();
    void actPropExecute();
    void actDatesExecute();
    void actBirthExecute();
    void actBudExecute();
    // The listed files' events as an iCalendar file the user picks.
    void actExportCalendarExecute();
    void N15Click();
    void actAboutExecute();
    void actExitExecute();
    void actShutDownExecute();
    void actZametkiExecute();
    void actHelpExecute();
    // actBibl, actProgAfor, actProgAnek, actStudAnek, actLetchAnek.
    void openTextCollection(const TextCollection& collection);
    void TrayIcon1DblClick();
    // A single click: the toggle on a StatusNotifier panel, where no
    // double-click comes; nothing on an XEmbed tray.
    void TrayIcon1Click();
    // The tick: the alarms, then, while no window shows the clock, a sleep
    // until the next second that asks for a tick (an alarm, midnight), an
    // hour at most.
    void Timer1Timer();
    // A tick at once, for what the sleep did not foresee: the clock shown,
    // Bud.dat changed, the wall clock set, the zone changed, a resume.
    void wakeTimer();
    // At start-up and at midnight: today's lines as a desktop notice, once a
    // day, when the preference asks for it.
    void remindOfToday();

    // Shows the main window, making it the first time, and brings it to the
    // front; activationToken: the desktop's leave to take the focus that came
    // with the request, empty when none did.
    void bringToFront(const QByteArray& activationToken = {});
    // The window's close box: hides it, minimises it without a notification
    // area, or ends the program when NoClose is off. False: the window stays.
    bool closeRequested();
    // The window was shown or hidden: «Показать» or «Спрятать».
    void updateShowCaption();

    // A second start shows the window, with the token it was started with.
    void showOn(SingleInstance& instance);
    // A request to end from the system ends the program as «Выход» does.
    void endOn(EndSignals& signals);
    // The wall clock set, the zone changed or a resume wakes the timer.
    void wakeOn(ClockWatch& watch);
    // The end of every way out (both menus' «Выход», the close box without
    // NoClose, the end signals, the session's end): the windows write what
    // they hold, asking only when mayAsk; then every window and the icon go
    // and the event loop is left, whatever any window would answer to a close.
    void end(bool mayAsk);
    bool ended() const { return ended_; }

    // MainWindowLink
    std::int32_t lookAheadDays() const override { return LookAheadDays; }
    void setLookAheadDays(std::int32_t days) override { LookAheadDays = days; }
    // The re-read; at start-up the one that the settings load asks for.
    void readEvents() override;
    void readProp() override { readPropExecute(); }
    void clearBirthPane() override;
    void setTrayNoClose(bool on) override { trayNoClose_ = on; }

Q_SIGNALS:
    // The program ends. The open windows write what they hold.
    void ending();
    // The panes' lines or the skipped files changed.
    void panesChanged();
    void weekDayChanged();
    void lookChanged();
    // A tick's time, sent while the main window is visible only.
    void clockTicked(const QString& time);

private:
    void connectCommands();
    void setUpTrayIcon();
    void lookForTray();
    TfmMain& window();
    // The end of a re-read: the panes' new lines shown, then the memory the
    // scans used handed back and the files passed over as too large named.
    void showReRead();
    void afterReRead();
    struct ReReadState;
    // Cancels a re-read in steps and gives the steps of a new re-read: a scan
    // for each listed file, a print after each list, the panes filled, then
    // the end.
    std::vector<std::function<bool()>> startReRead();
    std::function<bool()> scanStep(events::FileList list, const std::string& path,
                                   const std::shared_ptr<ReReadState>& state);
    std::function<bool()> printStep(events::FileList list, const std::shared_ptr<ReReadState>& state);
    std::int32_t fontColor() const;
    // Today's notice after the re-read that runs.
    void remindOfTodayOnceRead();
    void openEventFiles(bool datesMode);
    void showClock(const QString& time);
    void deleteWindows();

    Services services_;
    settings::RunningSettings running_;
    EventScanHooks hooks_;
    ReReadMode reReads_;
    PaneText dates_;
    PaneText birth_;
    QStringList skipped_;
    QString weekDay_;
    QString clock_;
    PaneLook look_;
    bool panesRead_ = false;
    TrayIcon* trayIcon_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    TfmMain* window_ = nullptr;
    TodayReminder* reminder_ = nullptr;
    Ticker* timer1_ = nullptr;
    // Bud.dat changed by anyone wakes the timer.
    FolderWatch* dataWatch_ = nullptr;
    std::unique_ptr<alarms::AlarmRunner> alarms_;
    // Its error boxes have no owner.
    std::unique_ptr<StepRunner> readSteps_;
    // Today's notice waits for the start-up's re-read in steps.
    bool remindAfterRead_ = false;
    bool trayNoClose_ = true;
    QTimer* trayPoll_ = nullptr;
    SteadyNow trayClock_ = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::time_point trayDeadline_;
    std::chrono::milliseconds trayLatePoll_ = TrayLatePoll;
    bool shownForWantOfTray_ = false;
    // Loading: FormCreate's settings load is running; ReadByLoad: it has re-read.
    enum class StartUp { Before, Loading, ReadByLoad, Over };
    StartUp startUp_ = StartUp::Before;
    bool ended_ = false;
    // False while the session ends without leave to show anything.
    bool endingMayAsk_ = true;
};

} // namespace zor
