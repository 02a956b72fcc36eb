#include "app/MainU.h"

#include "app/AppIcon.h"
#include "app/Commands.h"
#include "app/PaneSplit.h"
#include "app/TrayApp.h"
#include "platform/qt/Handler.h"
#include "ui_MainU.h"
#include "widgets/LinePane.h"
#include "widgets/WindowFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <string_view>

namespace zor {

TfmMain* fmMain = nullptr;

TfmMain::TfmMain(TrayApp& app) : ui(std::make_unique<Ui::TfmMain>()), app_(app), instance_(fmMain, this)
{
    ui->setupUi(this);
    setWindowIcon(appIcon());
    makeMenuBar();
    addShortcuts();
    // 408 × 454 is the client area below the menu bar.
    resize(408, 454 + mainMenu_->heightForWidth(408));
    centreOnDesktop(*this);

    applyPaneLook();
    if (app_.panesRead())
        drawPanes();
    drawWeekDay();
    connect(&app_, &TrayApp::panesChanged, this, &TfmMain::drawPanes);
    connect(&app_, &TrayApp::weekDayChanged, this, &TfmMain::drawWeekDay);
    connect(&app_, &TrayApp::lookChanged, this, &TfmMain::applyPaneLook);
    connect(&app_, &TrayApp::clockTicked, ui->Panel1, &QLabel::setText);

    // The splitter gets its new height after the window's resize event (at
    // the first showing above all), so the split is applied again then.
    ui->Splitter1->installEventFilter(this);
    connectHandler(ui->Splitter1, &QSplitter::splitterMoved, this, &TfmMain::Splitter1Moved);
}

TfmMain::~TfmMain() = default;

LinePane* TfmMain::redDates() const { return ui->redDates; }
LinePane* TfmMain::redBirth() const { return ui->redBirth; }
QLabel* TfmMain::Panel1() const { return ui->Panel1; }
QLabel* TfmMain::lblSkippedLines() const { return ui->lblSkippedLines; }
QLabel* TfmMain::Label1() const { return ui->Label1; }
QSplitter* TfmMain::Splitter1() const { return ui->Splitter1; }

QAction* TfmMain::action(const char* objectName) const
{
    return app_.action(objectName);
}

void TfmMain::makeMenuBar()
{
    mainMenu_ = new QMenuBar(this);
    mainMenu_->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuRow& row : MainMenus) {
        QMenu* menu = mainMenu_->addMenu(QString::fromUtf8(row.title));
        menu->setObjectName(QLatin1String(row.name));
        for (const char* entry : row.entries) {
            if (!entry)
                break;
            if (entry == std::string_view("-"))
                menu->addSeparator();
            else
                menu->addAction(app_.action(entry));
        }
    }
    setMenuBar(mainMenu_);
}

void TfmMain::addShortcuts()
{
    // Commands that are in no menu get their shortcuts only as actions of the window.
    for (QAction* a : app_.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!inAMenu(a->objectName()) || !a->shortcut().isEmpty())
            addAction(a);
}

void TfmMain::drawPanes()
{
    ui->redDates->clear();
    ui->redBirth->clear();
    ui->redDates->append(app_.datesText());
    ui->redBirth->append(app_.birthText());
    ui->redDates->showFirstLine();
    ui->redBirth->showFirstLine();
    const QStringList& skipped = app_.skippedLines();
    ui->lblSkippedLines->setText(skipped.join(u'\n'));
    ui->lblSkippedLines->setVisible(!skipped.isEmpty());
}

void TfmMain::drawWeekDay()
{
    if (!app_.weekDay().isEmpty())
        ui->Label1->setText(app_.weekDay());
}

void TfmMain::applyPaneLook()
{
    const PaneLook& look = app_.paneLook();
    for (LinePane* pane : {ui->redDates, ui->redBirth}) {
        pane->setFont(look.font);
        QPalette palette = pane->palette();
        palette.setColor(QPalette::Base, look.palette.color(QPalette::Base));
        palette.setColor(QPalette::Text, look.palette.color(QPalette::Text));
        pane->setPalette(palette);
    }
}

void TfmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The clock strip was not written while the window was not seen.
    if (!app_.clockText().isEmpty())
        ui->Panel1->setText(app_.clockText());
    // The timer may be sleeping while the clock was not seen.
    app_.wakeTimer();
    app_.updateShowCaption();
}

void TfmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    app_.updateShowCaption();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (app_.ended() || app_.closeRequested())
        event->accept();
    else
        event->ignore();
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
    if (app_.PaneRatio == 0.0f)
        return; // before FormCreate has set the ratio
    const int total = ui->Splitter1->height() - ui->Splitter1->handleWidth();
    const int upper = upperPaneHeight(frameGeometry().height(), app_.PaneRatio);
    ui->Splitter1->setSizes({upper, total > upper ? total - upper : 0});
}

void TfmMain::Splitter1Moved()
{
    app_.PaneRatio = paneRatioAfterDrag(frameGeometry().height(), ui->Splitter1->sizes().value(0));
}

} // namespace zor
