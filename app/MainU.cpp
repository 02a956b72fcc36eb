#include "app/MainU.h"

#include "app/AppIcon.h"
#include "app/PaneSplit.h"
#include "app/PaneWriter.h"
#include "app/WeekDays.h"
#include "alarms/core/Shutdown.h"
#include "events/core/FileLists.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1251.h"
#include "platform/core/Process.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/KeyCodes.h"
#include "platform/qt/Text.h"
#include "platform/qt/Ticker.h"
#include "platform/qt/TrayIcon.h"
#include "settings/ui/PrefU.h"
#include "ui_MainU.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>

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

QString clockCaption(LocalTime t)
{
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(static_cast<unsigned>(ymd.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(ymd.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(ymd.year()), 4, 10, QLatin1Char('0'))
        .arg(hms.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(hms.minutes().count(), 2, 10, QLatin1Char('0'))
        .arg(hms.seconds().count(), 2, 10, QLatin1Char('0'));
}

} // namespace

TfmMain::TfmMain(const Services& services, EventScanHooks hooks, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfmMain>()), services_(services), hooks_(std::move(hooks))
{
    fmMain = this;
    useEventCalendarWhereNoHook();
    ui->setupUi(this);
    setWindowIcon(appIcon());
    // 408 × 454 is the client area below the menu bar; the menu bar comes on top of it.
    resize(408, 454 + ui->MainMenu1->heightForWidth(408));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setUpActions();
    setUpTrayIcon();
    // The splitter gets its new height after the window's resize event (at
    // the first showing above all), so the split is applied again then.
    ui->Splitter1->installEventFilter(this);
    connect(ui->Splitter1, &QSplitter::splitterMoved, this, [this] { runHandler(this, [this] { Splitter1Moved(); }); });

    timer1_ = new Ticker(this);
    connect(timer1_, &Ticker::tick, this, [this] { runHandler(this, [this] { Timer1Timer(); }); });
    timer1_->start();

    // An error in FormCreate ends it; the window is still made, hidden as at every start.
    runHandler(this, [this] { FormCreate(); });
}

TfmMain::~TfmMain()
{
    if (fmMain == this)
        fmMain = nullptr;
}

QTextEdit* TfmMain::redDates() const { return ui->redDates; }
QTextEdit* TfmMain::redBirth() const { return ui->redBirth; }
QLabel* TfmMain::Panel1() const { return ui->Panel1; }
QLabel* TfmMain::Label1() const { return ui->Label1; }
QSplitter* TfmMain::Splitter1() const { return ui->Splitter1; }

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
        hooks_.printDates = [fontColor](QTextEdit& pane) {
            PaneWriter writer(pane);
            events::PrintDates(writer, fontColor());
        };
    if (!hooks_.scanBirth)
        hooks_.scanBirth = [this](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            events::ScanBirth(day, ahead, path, AppDir.toStdString(), fmPref && fmPref->appSettings().NoImen);
        };
    if (!hooks_.printBirth)
        hooks_.printBirth = [fontColor](QTextEdit& pane) {
            PaneWriter writer(pane);
            events::PrintBirth(writer, fontColor());
        };
}

bool TfmMain::hasTray() const
{
    return trayIcon_ && trayIcon_->isAvailable();
}

void TfmMain::connectAction(const char* objectName, void (TfmMain::*handler)())
{
    QAction* a = action(objectName);
    Q_ASSERT(a);
    connect(a, &QAction::triggered, this, [this, handler] { runHandler(this, [this, handler] { (this->*handler)(); }); });
}

void TfmMain::setUpActions()
{
    for (const ShortcutRow& row : Shortcuts)
        action(row.action)->setShortcut(keySequenceFromCode(row.keyCode));
    // Commands that are in no menu get their shortcuts only as actions of the window.
    for (QAction* a : findChildren<QAction*>())
        if (a->associatedObjects().isEmpty() || !a->shortcut().isEmpty())
            addAction(a);

    connectAction("actProp", &TfmMain::actPropExecute);
    connectAction("actAbout", &TfmMain::actAboutExecute);
    connectAction("actReadEvents", &TfmMain::actReadEventsExecute);
    connectAction("actWeekDay", &TfmMain::actWeekDayExecute);
    connectAction("readProp", &TfmMain::readPropExecute);
    connectAction("actExit", &TfmMain::actExitExecute);
    connectAction("actShutDown", &TfmMain::actShutDownExecute);
    connectAction("N14", &TfmMain::TrayIcon1DblClick);
    // actDates, actBirth, actBud, actZametki, the text viewers, actHelp and
    // N15 open windows that are not built yet.
}

void TfmMain::setUpTrayIcon()
{
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu_->addAction(ui->N14);
    for (const char* name : {"actProp", "actBirth", "actDates", "actBud", "actZametki", "actHelp", "actAbout"})
        popupMenu_->addAction(action(name));
    popupMenu_->addSeparator();
    popupMenu_->addAction(ui->actExit);

    trayIcon_ = createTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon_->setIcon(windowIcon());
    trayIcon_->setToolTip(QGuiApplication::applicationDisplayName());
    trayIcon_->setContextMenu(popupMenu_);
    connect(trayIcon_, &TrayIcon::doubleClicked, this, [this] { runHandler(this, [this] { TrayIcon1DblClick(); }); });
    trayIcon_->show();
    updateShowCaption();
}

void TfmMain::FormCreate()
{
    PaneRatio = InitialPaneRatio;
    AppDir = QString::fromStdString(services_.appDir.string());
    readPropExecute();
    actWeekDayExecute();
    actReadEventsExecute();
}

void TfmMain::actReadEventsExecute()
{
    ui->redBirth->clear();
    ui->redDates->clear();

    // Each list is read whole before its files are scanned, so a list that
    // stops with an error leaves no half-collected entries behind.
    const auto scanList = [this](events::FileList list, const EventScanHooks::Scan& scan) {
        for (const std::string& path : events::readFileList(services_.store, list))
            scan(today(), LookAheadDays, path);
    };
    scanList(events::FileList::Dates, hooks_.scanDates);
    hooks_.printDates(*ui->redDates);
    scanList(events::FileList::Birthdays, hooks_.scanBirth);
    hooks_.printBirth(*ui->redBirth);
}

void TfmMain::actWeekDayExecute()
{
    ui->Label1->setText(weekDayName(todayWeekday()));
}

void TfmMain::readPropExecute()
{
    if (!fmPref)
        new TfmPref(*this, services_, this);
    fmPref->LoadFromRegistryExecute();
    applyPaneLook(ui->redBirth);
    applyPaneLook(ui->redDates);
}

void TfmMain::applyPaneLook(QTextEdit* pane)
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
    if (!fmPref)
        new TfmPref(*this, services_, this);
    fmPref->show();
    fmPref->raise();
    fmPref->activateWindow();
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

void TfmMain::TrayIcon1DblClick()
{
    if (isVisible()) {
        hide();
    } else {
        bringToFront();
    }
}

void TfmMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfmMain::updateShowCaption()
{
    ui->N14->setText(isVisible() ? QStringLiteral("Спрятать") : QStringLiteral("Показать"));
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
    const Clock& c = clock();
    const ClockReading now = c.read();
    ui->Panel1->setText(clockCaption(now.local));
    // Bud.dat, and the relative paths of its alarms, are taken from the program's folder.
    const std::filesystem::path appDir = AppDir.toStdString();
    setCurrentDirectory(appDir);
    scheduler_.tick(now, c, appDir);
}

void TfmMain::actShutDownExecute()
{
    if (!services_.power)
        return;
    alarms::runShutdown(*services_.power, [this](const std::string& message) {
        boxes().message(this, QGuiApplication::applicationDisplayName(), QString::fromStdString(message));
    });
}

void TfmMain::playSound(const std::string& wav)
{
    if (services_.sound)
        services_.sound->play(cp1251::toUtf8(wav));
}

void TfmMain::openProgram(const std::string& run)
{
    if (services_.opener)
        services_.opener->open(cp1251::toUtf8(run));
}

void TfmMain::showMessage(const std::string& msg)
{
    boxes().message(this, QGuiApplication::applicationDisplayName(), fromCp1251(msg));
}

void TfmMain::dayChanged()
{
    // Each runs as its own command: an error in the re-read is shown and the
    // weekday and the rest of the tick still follow.
    runHandler(this, [this] { actReadEventsExecute(); });
    runHandler(this, [this] { actWeekDayExecute(); });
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
    Q_EMIT ending();
    QCoreApplication::quit();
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
