#pragma once
// The main window: the two event panes, the weekday and clock strip, the
// commands with their menus and shortcuts, the notification-area icon and the
// one-second timer.

#include "alarms/ui/AlarmRunner.h"
#include "events/core/structU.h"
#include "platform/core/Services.h"
#include "widgets/GlobalInstance.h"
#include "settings/core/SettingsOps.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TfmMain;
}
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QTimer;

namespace zor {

class LinePane;
class PaneText;
class StepRunner;
class Ticker;
class EndSignals;
class SingleInstance;
class TrayIcon;
class TfmPref;
class TodayReminder;
struct TextCollection;

// What the re-read calls for every listed file and after each list. The scans
// receive today's date, the look-ahead and the file's path (UTF-8, as listed);
// the prints write the collected entries into their pane's lines. A hook left empty
// is the event calendar's own scan or print; tests may put others in.
struct EventScanHooks {
    using Scan = std::function<void(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path)>;
    using Print = std::function<void(events::EventPane& pane)>;
    Scan scanDates;
    Print printDates;
    Scan scanBirth;
    Print printBirth;
};

// How the start-up reads the event files: at once, before the constructor
// returns, or a file per turn of the event loop, so that the program answers
// (and its timer ticks) while long files are read.
enum class StartUpRead { AtOnce, InSteps };

class TfmMain : public QMainWindow, public settings::MainWindowLink {
    Q_OBJECT
public:
    explicit TfmMain(const Services& services, EventScanHooks hooks = {}, StartUpRead startUpRead = StartUpRead::AtOnce,
                     QWidget* parent = nullptr);
    ~TfmMain() override;

    // The program's directory, set by FormCreate.
    QString AppDir;
    // The applied look-ahead in days; set only by the settings load.
    std::int32_t LookAheadDays = 0;
    // The window's outer height divided by the upper pane's height.
    float PaneRatio = 0.0f;

    LinePane* redDates() const;
    LinePane* redBirth() const;
    QLabel* Panel1() const;
    // Under the panes: the files whose lines the last re-read could not
    // read, hidden when there were none.
    QLabel* lblSkippedLines() const;
    QLabel* Label1() const;
    QSplitter* Splitter1() const;
    QMenu* PopupMenu1() const { return popupMenu_; }
    // The menu bar, made at the first showing (or here).
    QMenuBar* MainMenu1();
    void setVisible(bool visible) override;
    TrayIcon* TrayIcon1() const { return trayIcon_; }
    QAction* action(const char* objectName) const;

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
    // Whether the window is open only because no notification area came.
    bool shownForWantOfTray() const { return shownForWantOfTray_; }
    // The session bus did not answer at start-up: the icon's tooltip says so.
    void noteSilentSessionBus();

    // Handlers.
    void FormCreate();
    void actReadEventsExecute();
    // The same re-read a file per turn of the event loop; the panes get all
    // the lines at once when the last file is read. A re-read of either kind
    // asked for meanwhile replaces it.
    void readEventsInSteps();
    bool readingInSteps() const;
    // The longest step of the stepwise re-reads so far, for the benchmark.
    std::chrono::steady_clock::duration longestReadStep() const;
    void actWeekDayExecute();
    void readPropExecute();
    void actPropExecute();
    void actDatesExecute();
    void actBirthExecute();
    void actBudExecute();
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
    void Timer1Timer();
    void FormResize();
    void Splitter1Moved();
    // At start-up and at midnight: today's lines as a desktop notice, once a
    // day, when the preference asks for it.
    void remindOfToday();

    // Shows the window and brings it to the front (another copy of the program
    // asked for it); activationToken: the desktop's leave to take the focus
    // that came with the request, empty when none did.
    void bringToFront(const QByteArray& activationToken = {});

    // A second start shows the window, with the token it was started with.
    void showOn(SingleInstance& instance);
    // A request to end from the system ends the program as «Выход» does.
    void endOn(EndSignals& signals);
    // The end of every way out (both menus' «Выход», the close box without
    // NoClose, the end signals, the session's end): the windows write what
    // they hold, asking only when mayAsk; then every window and the icon go
    // and the event loop is left, whatever any window would answer to a close.
    void endProgram(bool mayAsk);

    // MainWindowLink
    std::int32_t lookAheadDays() const override { return LookAheadDays; }
    void setLookAheadDays(std::int32_t days) override { LookAheadDays = days; }
    // The re-read; at start-up the one that the settings load asks for.
    void readEvents() override;
    void readProp() override { readPropExecute(); }
    void clearBirthPane() override;
    void setTrayNoClose(bool on) override { trayNoClose_ = on; }

Q_SIGNALS:
    // The main window has closed for good: the program ends. The open windows
    // write what they hold.
    void ending();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void useEventCalendarWhereNoHook();
    void setUpActions();
    void setUpTrayIcon();
    void updateShowCaption();
    void lookForTray();
    void applyPaneLook(LinePane* pane);
    // What ends every re-read once both panes have their lines.
    void afterReRead();
    // Cancels a re-read in steps, empties the panes and gives the steps of a
    // new re-read: a scan for each listed file, a print after each list, the
    // panes filled last.
    std::vector<std::function<void()>> startReRead();
    void startUpReadEvents();
    void openEventFiles(bool datesMode);

    std::unique_ptr<Ui::TfmMain> ui;
    Services services_;
    EventScanHooks hooks_;
    TrayIcon* trayIcon_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QMenuBar* mainMenu_ = nullptr;
    TodayReminder* reminder_ = nullptr;
    Ticker* timer1_ = nullptr;
    std::unique_ptr<alarms::AlarmRunner> alarms_;
    StartUpRead startUpRead_;
    StepRunner* readSteps_ = nullptr;
    // Today's notice waits for the start-up's re-read in steps.
    bool remindAfterRead_ = false;
    bool trayNoClose_ = true;
    QTimer* trayPoll_ = nullptr;
    std::chrono::steady_clock::time_point trayDeadline_;
    std::chrono::milliseconds trayLatePoll_ = TrayLatePoll;
    bool shownForWantOfTray_ = false;
    // Loading: FormCreate's settings load is running; ReadByLoad: it has re-read.
    enum class StartUp { Before, Loading, ReadByLoad, Over };
    StartUp startUp_ = StartUp::Before;
    bool exiting_ = false;
    bool ended_ = false;
    // False while the session ends without leave to show anything.
    bool endingMayAsk_ = true;
    GlobalInstance<TfmMain> instance_;
};

// The one main window of the run.
extern TfmMain* fmMain;

} // namespace zor
