#include "app/MainU.h"

#include "alarms/ui/BudU.h"
#include "alarms/ui/TodayEventsU.h"
#include "app/AppIcon.h"
#include "widgets/LinePane.h"
#include "widgets/PaneText.h"
#include "app/PaneSplit.h"
#include "app/PaneWriter.h"
#include "app/StartUpFolder.h"
#include "app/StepRunner.h"
#include "app/TodayReminder.h"
#include "app/WeekDays.h"
#include "events/core/FileLists.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/SearchWindow.h"
#include "events/ui/SkippedLinesNotice.h"
#include "events/ui/TooLargeFiles.h"
#include "platform/core/Clock.h"
#include "platform/core/FreeMemory.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/Handler.h"
#include "platform/qt/KeyCodes.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/Ticker.h"
#include "platform/qt/TrayIcon.h"
#include "platform/qt/WindowActivation.h"
#include "widgets/WindowFrame.h"
#include "widgets/WindowOnDemand.h"
#include "settings/ui/PrefU.h"
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"
#include "ui_MainU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zor {

TfmMain* fmMain = nullptr;

namespace {

// Shortcuts of the main window's commands as key codes.
struct ShortcutRow {
    const char* action;
    int keyCode;
};
constexpr ShortcutRow Shortcuts[] = {
    {"actProp", KeyCtrl + 'P'},       {"actHelp", 112},
    {"actAbout", KeyCtrl + 'A'},      {"actReadEvents", KeyCtrl + 'R'},
    {"readProp", KeyCtrl + 'B'},      {"actShutDown", KeyCtrl + 'S'},
    {"actExit", KeyAlt + 'X'},
};

// The menu bar's menus and their entries in order; "-" is a separator.
struct MenuRow {
    const char* name;
    const char* title;
    const char* entries[6];
};
// Access letters are Russian and unlike within each menu, the icon's menu
// included; none stands for the key of Alt+X (Ч on the Russian layout).
// "?" has no letter to take: F1 opens the help.
constexpr MenuRow Menus[] = {
    {"menuRaznoe", "&Разное", {"actProp", "actBirth", "actDates", "-", "actExit"}},
    {"menuZapis", "&Записная книжка", {"actBud", "actZametki", "N15"}},
    {"menuPrikoly", "&Приколы", {"actBibl", "actProgAfor", "actProgAnek", "actStudAnek", "actLetchAnek"}},
    {"menuHelp", "?", {"actAbout", "actHelp"}},
};

// The entries of the icon's menu after «Показать» and before «Выход».
constexpr const char* PopupEntries[] = {"actProp", "actBirth", "actDates", "actBud", "actZametki", "actHelp", "actAbout"};

bool inAMenu(const QString& actionName)
{
    for (const MenuRow& menu : Menus)
        for (const char* entry : menu.entries)
            if (entry && actionName == QLatin1String(entry))
                return true;
    return false;
}

} // namespace

TfmMain::TfmMain(const Services& services, EventScanHooks hooks, StartUpRead startUpRead, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfmMain>()), services_(services), hooks_(std::move(hooks)),
      startUpRead_(startUpRead), instance_(fmMain, this)
{
    useEventCalendarWhereNoHook();
    ui->setupUi(this);
    readSteps_ = new StepRunner(this);
    alarms_ = std::make_unique<alarms::AlarmRunner>(
        *this, *ui->Panel1, services_.alarms, services_.store,
        alarms::AlarmRunner::Refresh{[this] {
                                          actReadEventsExecute();
                                          remindOfToday();
                                      },
                                      [this] { actWeekDayExecute(); }},
        [] { return !fmPref || fmPref->appSettings().ShowMissed; });
    setWindowIcon(appIcon());
    // The menu bar comes with the first showing; 408 × 454 is the client area below it.
    resize(408, 454);
    centreOnDesktop(*this);

    setUpActions();
    setUpTrayIcon();
    // The splitter gets its new height after the window's resize event (at
    // the first showing above all), so the split is applied again then.
    ui->Splitter1->installEventFilter(this);
    connectHandler(ui->Splitter1, &QSplitter::splitterMoved, this, &TfmMain::Splitter1Moved);

    timer1_ = new Ticker(this);
    connectHandler(timer1_, &Ticker::tick, this, &TfmMain::Timer1Timer);
    timer1_->start();

#ifndef QT_NO_SESSIONMANAGER
    // The session ending: the desktop asks the program to keep its data, and
    // the program ends as «Выход» ends it.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { endProgram(manager.allowsInteraction()); });
#endif

    // An error in FormCreate ends it; the window is still made, hidden as at every start.
    runHandler(this, [this] { FormCreate(); });

    // The birthday search is made at its first showing, for this folder and
    // owned by this window; today's alarms at the first «Просмотреть события
    // на сегодня». Either is kept to the end of the run once made.
    events::ui::makeSearchWindowOnDemand(services_.dataDir, this);
}

TfmMain::~TfmMain()
{
    // Entries of a half-done re-read leave the event list.
    readSteps_->cancel();
}

LinePane* TfmMain::redDates() const { return ui->redDates; }
LinePane* TfmMain::redBirth() const { return ui->redBirth; }
QLabel* TfmMain::Panel1() const { return ui->Panel1; }
QLabel* TfmMain::lblSkippedLines() const { return ui->lblSkippedLines; }
QLabel* TfmMain::Label1() const { return ui->Label1; }
QSplitter* TfmMain::Splitter1() const { return ui->Splitter1; }

QMenuBar* TfmMain::MainMenu1()
{
    if (mainMenu_)
        return mainMenu_;
    // Made at the first showing: the bar and its menus are widgets (and the
    // bar loads the style's images) that a program in the tray never shows.
    mainMenu_ = new QMenuBar(this);
    mainMenu_->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuRow& row : Menus) {
        QMenu* menu = mainMenu_->addMenu(QString::fromUtf8(row.title));
        menu->setObjectName(QLatin1String(row.name));
        for (const char* entry : row.entries) {
            if (!entry)
                break;
            if (entry == std::string_view("-"))
                menu->addSeparator();
            else
                menu->addAction(action(entry));
        }
    }
    setMenuBar(mainMenu_);
    // 408 × 454 stays the client area below the bar.
    resize(408, 454 + mainMenu_->heightForWidth(408));
    centreOnDesktop(*this);
    return mainMenu_;
}

void TfmMain::setVisible(bool visible)
{
    if (visible)
        MainMenu1();
    QMainWindow::setVisible(visible);
}

QAction* TfmMain::action(const char* objectName) const
{
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

void TfmMain::useEventCalendarWhereNoHook()
{
    // The birthday scan reads NoImen, and the print FontColor, from the
    // settings as they are at that moment.
    const auto fontColor = [] { return fmPref ? fmPref->appSettings().font.value_or(settings::WorkingFont{}).color : 0; };
    if (!hooks_.scanDates)
        hooks_.scanDates = [](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            events::ScanDates(day, ahead, path);
        };
    if (!hooks_.printDates)
        hooks_.printDates = [fontColor](events::EventPane& pane) { events::PrintDates(pane, fontColor()); };
    if (!hooks_.scanBirth)
        hooks_.scanBirth = [this](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            events::ScanBirth(day, ahead, path, AppDir.toStdString(), fmPref && fmPref->appSettings().NoImen);
        };
    if (!hooks_.printBirth)
        hooks_.printBirth = [fontColor](events::EventPane& pane) { events::PrintBirth(pane, fontColor()); };
}

bool TfmMain::hasTray() const
{
    return trayIcon_ && trayIcon_->isAvailable();
}

void TfmMain::setUpActions()
{
    for (const ShortcutRow& row : Shortcuts)
        action(row.action)->setShortcut(keySequenceFromCode(row.keyCode));
    // Commands that are in no menu get their shortcuts only as actions of the window.
    for (QAction* a : findChildren<QAction*>())
        if (!inAMenu(a->objectName()) || !a->shortcut().isEmpty())
            addAction(a);

    connectHandler(ui->actProp, &QAction::triggered, this, &TfmMain::actPropExecute);
    connectHandler(ui->actAbout, &QAction::triggered, this, &TfmMain::actAboutExecute);
    connectHandler(ui->actReadEvents, &QAction::triggered, this, &TfmMain::actReadEventsExecute);
    connectHandler(ui->actWeekDay, &QAction::triggered, this, &TfmMain::actWeekDayExecute);
    connectHandler(ui->readProp, &QAction::triggered, this, &TfmMain::readPropExecute);
    connectHandler(ui->actExit, &QAction::triggered, this, &TfmMain::actExitExecute);
    connectHandler(ui->actShutDown, &QAction::triggered, this, &TfmMain::actShutDownExecute);
    connectHandler(ui->N14, &QAction::triggered, this, &TfmMain::TrayIcon1DblClick);
    connectHandler(ui->actZametki, &QAction::triggered, this, &TfmMain::actZametkiExecute);
    connectHandler(ui->actHelp, &QAction::triggered, this, &TfmMain::actHelpExecute);
    for (const TextCollection& c : TextCollections)
        connect(action(c.action), &QAction::triggered, this,
                [this, &c] { runHandler(this, [this, &c] { openTextCollection(c); }); });
    connectHandler(ui->actBud, &QAction::triggered, this, &TfmMain::actBudExecute);
    connectHandler(ui->N15, &QAction::triggered, this, &TfmMain::N15Click);
    connectHandler(ui->actDates, &QAction::triggered, this, &TfmMain::actDatesExecute);
    connectHandler(ui->actBirth, &QAction::triggered, this, &TfmMain::actBirthExecute);
}

void TfmMain::setUpTrayIcon()
{
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu_->addAction(ui->N14);
    for (const char* name : PopupEntries)
        popupMenu_->addAction(action(name));
    popupMenu_->addSeparator();
    popupMenu_->addAction(ui->actExit);

    trayIcon_ = createTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon_->setIcon(windowIcon());
    trayIcon_->setToolTip(QGuiApplication::applicationDisplayName());
    trayIcon_->setContextMenu(popupMenu_);
    connectHandler(trayIcon_, &TrayIcon::clicked, this, &TfmMain::TrayIcon1Click);
    connectHandler(trayIcon_, &TrayIcon::doubleClicked, this, &TfmMain::TrayIcon1DblClick);
    trayIcon_->show();
    updateShowCaption();

    reminder_ = new TodayReminder(services_.store, *trayIcon_, this);
    connect(reminder_, &TodayReminder::clicked, this, [this] { bringToFront(); });
}

void TfmMain::noteSilentSessionBus()
{
    reminder_->setNote(SilentSessionBusNote);
}

void TfmMain::FormCreate()
{
    PaneRatio = InitialPaneRatio;
    AppDir = QString::fromStdString(services_.dataDir.string());
    // The load re-reads when it finds a look-ahead other than 0; that read
    // stands for the one below as well.
    startUp_ = StartUp::Loading;
    try {
        readPropExecute();
    } catch (...) {
        startUp_ = StartUp::Over;
        throw;
    }
    const bool readByLoad = startUp_ == StartUp::ReadByLoad;
    startUp_ = StartUp::Over;
    actWeekDayExecute();
    if (!readByLoad)
        startUpReadEvents();
    // Today's notice tells what the panes show: once they show it.
    if (readSteps_->running())
        remindAfterRead_ = true;
    else
        remindOfToday();
}

void TfmMain::startUpReadEvents()
{
    if (startUpRead_ == StartUpRead::InSteps)
        readEventsInSteps();
    else
        actReadEventsExecute();
}

void TfmMain::remindOfToday()
{
    if (fmPref && fmPref->appSettings().Notify)
        reminder_->remind(todayLines(ui->redDates->lines(), ui->redBirth->lines()), today());
}

namespace {

// Takes the entries out of the event list and drops them.
class Discard final : public events::EventPane {
public:
    void appendLine(const std::string&, std::int32_t) override {}
};

void dropCollectedEntries()
{
    Discard discard;
    events::PrintDates(discard, 0);
}

} // namespace

std::vector<std::function<void()>> TfmMain::startReRead()
{
    // This re-read stands for one running in steps.
    readSteps_->cancel();
    ui->redBirth->clear();
    ui->redDates->clear();
    events::ui::forgetTooLargeFiles();
    events::ui::forgetSkippedLines();

    // Both lists are read first, so that a list that stops with an error
    // stops the re-read before any file is scanned.
    const std::vector<std::string> datesFiles = events::readFileList(services_.store, events::FileList::Dates);
    const std::vector<std::string> birthFiles = events::readFileList(services_.store, events::FileList::Birthdays);
    const auto dates = std::make_shared<PaneText>();
    const auto birth = std::make_shared<PaneText>();
    std::vector<std::function<void()>> steps;
    for (const std::string& path : datesFiles)
        steps.push_back([this, path] { hooks_.scanDates(today(), LookAheadDays, path); });
    steps.push_back([this, dates] {
        PaneWriter writer(*dates, ui->redDates->palette());
        hooks_.printDates(writer);
    });
    for (const std::string& path : birthFiles)
        steps.push_back([this, path] { hooks_.scanBirth(today(), LookAheadDays, path); });
    steps.push_back([this, birth] {
        PaneWriter writer(*birth, ui->redBirth->palette());
        hooks_.printBirth(writer);
    });
    steps.push_back([this, dates, birth] {
        ui->redDates->append(std::move(*dates));
        ui->redBirth->append(std::move(*birth));
        afterReRead();
    });
    return steps;
}

void TfmMain::actReadEventsExecute()
{
    for (const std::function<void()>& step : startReRead()) {
        try {
            step();
        } catch (...) {
            // No half-collected entries are left for the next print.
            dropCollectedEntries();
            throw;
        }
    }
}

void TfmMain::readEventsInSteps()
{
    readSteps_->start(startReRead(), dropCollectedEntries);
}

bool TfmMain::readingInSteps() const
{
    return readSteps_->running();
}

std::chrono::steady_clock::duration TfmMain::longestReadStep() const
{
    return readSteps_->longestStep();
}

void TfmMain::afterReRead()
{
    ui->redDates->showFirstLine();
    ui->redBirth->showFirstLine();
    const QStringList skipped = events::ui::takeSkippedLinesNotice();
    ui->lblSkippedLines->setText(skipped.join(u'\n'));
    ui->lblSkippedLines->setVisible(!skipped.isEmpty());
    reminder_->showCount(todayLines(ui->redDates->lines(), ui->redBirth->lines()).size(), skipped);
    if (remindAfterRead_) {
        remindAfterRead_ = false;
        remindOfToday();
    }
    // The scans read whole files; what their buffers held goes back to the
    // system, not kept by the allocator for the rest of the run.
    returnFreedMemory();
    events::ui::tellTooLargeFiles(this);
}

void TfmMain::readEvents()
{
    if (startUp_ != StartUp::Loading) {
        actReadEventsExecute();
        return;
    }
    // The one read at start-up.
    startUp_ = StartUp::ReadByLoad;
    enterFolderOfSecondRead(services_.store, services_.dataDir);
    startUpReadEvents();
}

void TfmMain::actWeekDayExecute()
{
    ui->Label1->setText(weekDayName(todayWeekday()));
}

void TfmMain::readPropExecute()
{
    windowOnDemand(fmPref, *this, services_, this).LoadFromRegistryExecute();
    applyPaneLook(ui->redBirth);
    applyPaneLook(ui->redDates);
}

void TfmMain::applyPaneLook(LinePane* pane)
{
    pane->setFont(fmPref->workingFont());
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, fmPref->backgroundColor());
    palette.setColor(QPalette::Text, fmPref->workingFontColor());
    pane->setPalette(palette);
}

void TfmMain::clearBirthPane()
{
    ui->redBirth->clear();
}

void TfmMain::actPropExecute()
{
    showOnDemand(fmPref, *this, services_, this);
}

namespace {

// The text windows' font and background: the settings' working font and colour.
text::LookSource settingsLook()
{
    return []() -> std::optional<text::MemoLook> {
        if (!fmPref)
            return std::nullopt;
        return text::MemoLook{fmPref->workingFont(), fmPref->workingFontColor(), fmPref->backgroundColor()};
    };
}

} // namespace

void TfmMain::actZametkiExecute()
{
    if (!fmZam) {
        windowOnDemand(fmZam, services_.dataDir, settingsLook(), this);
        // Ending the program with the notes open keeps what was typed.
        connect(this, &TfmMain::ending, fmZam, [this] { fmZam->writeAtEnd(endingMayAsk_); });
    }
    showOnDemand(fmZam, services_.dataDir, settingsLook(), this);
}

void TfmMain::actHelpExecute()
{
    showOnDemand(fmHelp, this);
}

void TfmMain::openTextCollection(const TextCollection& collection)
{
    windowOnDemand(fmPrik, services_.collections, settingsLook(), this).openCollection(collection);
}

void TfmMain::actBudExecute()
{
    if (!fmBud) {
        windowOnDemand(fmBud, services_.dataDir, this);
        // Ending the program with the list open keeps the alarms set in it.
        connect(this, &TfmMain::ending, fmBud, [this] { fmBud->saveAtEnd(endingMayAsk_); });
    }
    showOnDemand(fmBud, services_.dataDir, this);
}

void TfmMain::N15Click()
{
    windowOnDemand(frmTodayEvents, this).showToday(services_.dataDir);
}

void TfmMain::actDatesExecute()
{
    openEventFiles(true);
}

void TfmMain::actBirthExecute()
{
    openEventFiles(false);
}

void TfmMain::openEventFiles(bool datesMode)
{
    TfmDatBirthFiles& files = windowOnDemand(fmDatBirthFiles, services_.store, services_.dataDir, this);
    files.DatesMode = datesMode;
    files.exec();
    // Whether or not anything changed.
    actReadEventsExecute();
}

void TfmMain::actAboutExecute()
{
    boxes().message(this, QStringLiteral("О Программе"),
                    QStringLiteral("Зорянка\nВерсия %1").arg(QStringLiteral(ZOR_VERSION)));
}

void TfmMain::actExitExecute()
{
    exiting_ = true;
    close();
}

void TfmMain::showOn(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::showRequested, this,
            [this](const QByteArray& token) { runHandler(this, [this, &token] { bringToFront(token); }); });
}

void TfmMain::endOn(EndSignals& signals)
{
    connectHandler(&signals, &EndSignals::endRequested, this, &TfmMain::actExitExecute);
}

void TfmMain::startInTray(std::chrono::milliseconds wait, std::chrono::milliseconds poll,
                          std::chrono::milliseconds latePoll)
{
    if (hasTray())
        return;
    trayDeadline_ = std::chrono::steady_clock::now() + wait;
    trayLatePoll_ = latePoll;
    if (!trayPoll_) {
        trayPoll_ = new QTimer(this);
        connect(trayPoll_, &QTimer::timeout, this, [this] { runHandler(this, [this] { lookForTray(); }); });
    }
    trayPoll_->start(poll);
    if (wait.count() <= 0)
        lookForTray();
}

void TfmMain::lookForTray()
{
    if (hasTray()) {
        trayPoll_->stop();
        // The icon was shown into nothing: shown again, it docks.
        trayIcon_->hide();
        trayIcon_->show();
        if (shownForWantOfTray_ && isVisible())
            hide();
        shownForWantOfTray_ = false;
        return;
    }
    if (std::chrono::steady_clock::now() < trayDeadline_)
        return;
    // Without a notification area the window is the only way to reach the
    // program; the poll goes on, less often, for a panel that comes later still.
    if (trayPoll_->intervalAsDuration() != trayLatePoll_)
        trayPoll_->setInterval(trayLatePoll_);
    if (!isVisible() && !shownForWantOfTray_) {
        bringToFront();
        shownForWantOfTray_ = true;
    }
}

void TfmMain::TrayIcon1Click()
{
    if (trayIcon_->clickActivates())
        TrayIcon1DblClick();
}

void TfmMain::TrayIcon1DblClick()
{
    if (isVisible()) {
        hide();
    } else {
        bringToFront();
    }
}

void TfmMain::bringToFront(const QByteArray& activationToken)
{
    // Asked for: the window stays when a notification area comes.
    shownForWantOfTray_ = false;
    if (isMinimized())
        showNormal();
    else
        show();
    windowActivation().activate(*this, activationToken);
}

void TfmMain::updateShowCaption()
{
    ui->N14->setText(isVisible() ? QStringLiteral("&Спрятать") : QStringLiteral("По&казать"));
}

void TfmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    updateShowCaption();
}

void TfmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    updateShowCaption();
}

void TfmMain::Timer1Timer()
{
    alarms_->tick(AppDir.toStdString());
}

void TfmMain::actShutDownExecute()
{
    // A key pressed by mistake must not power the machine off; an alarm's
    // shutdown goes straight to the runner and does not ask.
    if (boxes().confirm(this, QStringLiteral("Выключить компьютер?")) != Answer::Yes)
        return;
    alarms_->shutDown();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (!exiting_ && trayNoClose_) {
        event->ignore();
        // Without a notification area a hidden window could never come back.
        if (hasTray())
            hide();
        else
            showMinimized();
        return;
    }
    event->accept();
    endProgram(true);
}

void TfmMain::endProgram(bool mayAsk)
{
    if (ended_)
        return;
    ended_ = true;
    endingMayAsk_ = mayAsk;
    readSteps_->cancel();
    Q_EMIT ending();
    // The next run lists what is due from the last second checked on.
    alarms_->atEnd();
    // What could be written is written. A window that would refuse a close
    // (a note it cannot save, a list that failed to write) must not keep the
    // program running without its icon: every window is hidden without being
    // asked, and the loop is left at once (quit() would ask each to close, and
    // give up at the first refusal).
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->hide();
    trayIcon_->hide();
    // Outside any event loop (start-up, tests) there is no loop to leave, and
    // exit() would make the next loop end before it began.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    runHandler(this, [this] { FormResize(); });
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Splitter1 && event->type() == QEvent::Resize)
        runHandler(this, [this] { FormResize(); });
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::FormResize()
{
    if (PaneRatio == 0.0f)
        return; // before FormCreate has set the ratio
    const int total = ui->Splitter1->height() - ui->Splitter1->handleWidth();
    const int upper = upperPaneHeight(frameGeometry().height(), PaneRatio);
    ui->Splitter1->setSizes({upper, total > upper ? total - upper : 0});
}

void TfmMain::Splitter1Moved()
{
    PaneRatio = paneRatioAfterDrag(frameGeometry().height(), ui->Splitter1->sizes().value(0));
}

} // namespace zor
