#include "app/TrayApp.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/MissedU.h"
#include "alarms/ui/TodayEventsU.h"
#include "app/AppIcon.h"
#include "app/Commands.h"
#include "app/MainU.h"
#include "app/PaneSplit.h"
#include "app/StepRunner.h"
#include "app/TodayReminder.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/SearchU.h"
#include "events/ui/SearchWindow.h"
#include "platform/qt/ClockWatch.h"
#include "platform/qt/FolderWatch.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "platform/qt/Ticker.h"
#include "platform/qt/TrayIcon.h"
#include "settings/ui/PrefU.h"
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zor {

TrayApp::TrayApp(const Services& services, EventScanHooks hooks, ReReadMode reReads)
    : services_(services), running_(*this, services_), hooks_(std::move(hooks)),
      reReads_(reReads), look_{QApplication::font(), QApplication::palette()}
{
    readSteps_ = std::make_unique<StepRunner>(nullptr);
    alarms_ = std::make_unique<alarms::AlarmRunner>([this](const QString& time) { showClock(time); }, services_.alarms,
                                                    services_.store,
                                                    alarms::AlarmRunner::Refresh{[this] {
                                                                                     actReadEventsExecute();
                                                                                     remindOfTodayOnceRead();
                                                                                 },
                                                                                 [this] { actWeekDayExecute(); }},
                                                    [this] { return running_.appSettings().ShowMissed; });
    makeCommands(*this);
    connectCommands();
    setUpTrayIcon();

    timer1_ = new Ticker(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connectHandler(timer1_, &Ticker::tick, this, &TrayApp::Timer1Timer);
    timer1_->start();
    const std::string budDat = alarms::alarmFilePath(services_.dataDir).filename().string();
    dataWatch_ = new FolderWatch(services_.dataDir, {QString::fromStdString(budDat)}, this);
    connect(dataWatch_, &FolderWatch::changed, this, &TrayApp::wakeTimer);

#ifndef QT_NO_SESSIONMANAGER
    // The session ending: the desktop asks the program to keep its data, and
    // the program ends as «Выход» ends it.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { end(manager.allowsInteraction()); });
#endif

    // An error in FormCreate ends it; the program still runs in its icon.
    runHandler(nullptr, [this] { FormCreate(); });

    // The birthday search is made at its first showing, for this folder.
    events::ui::makeSearchWindowOnDemand(services_.dataDir);
}

TrayApp::~TrayApp()
{
    // Entries of a half-done re-read leave the event list.
    readSteps_->cancel();
    deleteWindows();
    // The icon goes before its menu.
    delete reminder_;
    delete trayIcon_;
    delete popupMenu_;
}

void TrayApp::deleteWindows()
{
    // The windows have no owner among the widgets: the program owns them.
    events::ui::forgetSearchWindow();
    delete fmMain;
    delete fmSearch;
    delete fmDatBirthFiles;
    delete fmZam;
    delete fmBud;
    delete fmPrik;
    delete fmHelp;
    delete frmTodayEvents;
    delete fmMissed;
    delete fmPref;
}

QAction* TrayApp::action(const char* objectName) const
{
    return findChild<QAction*>(QString::fromLatin1(objectName), Qt::FindDirectChildrenOnly);
}

bool TrayApp::windowVisible() const
{
    return window_ && window_->isVisible();
}

bool TrayApp::hasTray() const
{
    return trayIcon_ && trayIcon_->isAvailable();
}

void TrayApp::connectCommands()
{
    connectHandler(action("actProp"), &QAction::triggered, this, &TrayApp::actPropExecute);
    connectHandler(action("actAbout"), &QAction::triggered, this, &TrayApp::actAboutExecute);
    connectHandler(action("actReadEvents"), &QAction::triggered, this, &TrayApp::actReadEventsExecute);
    connectHandler(action("actWeekDay"), &QAction::triggered, this, &TrayApp::actWeekDayExecute);
    connectHandler(action("readProp"), &QAction::triggered, this, &TrayApp::readPropExecute);
    connectHandler(action("actExit"), &QAction::triggered, this, &TrayApp::actExitExecute);
    connectHandler(action("actShutDown"), &QAction::triggered, this, &TrayApp::actShutDownExecute);
    connectHandler(action("N14"), &QAction::triggered, this, &TrayApp::TrayIcon1DblClick);
    connectHandler(action("actZametki"), &QAction::triggered, this, &TrayApp::actZametkiExecute);
    connectHandler(action("actHelp"), &QAction::triggered, this, &TrayApp::actHelpExecute);
    for (const TextCollection& c : TextCollections)
        connect(action(c.action), &QAction::triggered, this,
                [this, &c] { runHandler(fmMain, [this, &c] { openTextCollection(c); }); });
    connectHandler(action("actBud"), &QAction::triggered, this, &TrayApp::actBudExecute);
    connectHandler(action("N15"), &QAction::triggered, this, &TrayApp::N15Click);
    connectHandler(action("actDates"), &QAction::triggered, this, &TrayApp::actDatesExecute);
    connectHandler(action("actBirth"), &QAction::triggered, this, &TrayApp::actBirthExecute);
    connectHandler(action("actExportCalendar"), &QAction::triggered, this, &TrayApp::actExportCalendarExecute);
}

void TrayApp::setUpTrayIcon()
{
    popupMenu_ = new QMenu;
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu_->addAction(action("N14"));
    for (const char* name : PopupEntries)
        popupMenu_->addAction(action(name));
    popupMenu_->addSeparator();
    popupMenu_->addAction(action("actExit"));

    trayIcon_ = createTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon_->setIcon(appIcon());
    trayIcon_->setToolTip(QGuiApplication::applicationDisplayName());
    trayIcon_->setContextMenu(popupMenu_);
    connectHandler(trayIcon_, &TrayIcon::clicked, this, &TrayApp::TrayIcon1Click);
    connectHandler(trayIcon_, &TrayIcon::doubleClicked, this, &TrayApp::TrayIcon1DblClick);
    trayIcon_->show();
    updateShowCaption();

    reminder_ = new TodayReminder(services_.store, *trayIcon_, this);
    connect(reminder_, &TodayReminder::clicked, this, [this] { runHandler(nullptr, [this] { bringToFront(); }); });
}

void TrayApp::noteSilentSessionBus()
{
    reminder_->setNote(SilentSessionBusNote);
}

void TrayApp::FormCreate()
{
    PaneRatio = InitialPaneRatio;
    dataDir = fromPath(services_.dataDir);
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
        actReadEventsExecute();
    remindOfTodayOnceRead();
}

void TrayApp::Timer1Timer()
{
    alarms_->tick(toPath(dataDir));
    // Seen, the clock strip counts every second.
    if (!windowVisible())
        timer1_->quietFor(alarms_->quietAfterTick(alarms::Scheduler::MaxQuiet));
}

void TrayApp::wakeTimer()
{
    timer1_->wake();
}

void TrayApp::wakeOn(ClockWatch& watch)
{
    connect(&watch, &ClockWatch::changed, this, &TrayApp::wakeTimer);
}

void TrayApp::showClock(const QString& time)
{
    // Kept for the window's next showing; written only while it is seen.
    clock_ = time;
    if (windowVisible())
        Q_EMIT clockTicked(time);
}

} // namespace zor
