// The icon's gestures and the main window's showing: made the first time it
// is shown, kept to the end; the wait for a late notification area; a second
// start; and the one end of every way out.

#include "app/TrayApp.h"

#include "app/MainU.h"
#include "app/StepRunner.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/Handler.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/TrayIcon.h"
#include "platform/qt/WindowActivation.h"

#include <QAction>
#include <QApplication>
#include <QThread>
#include <QTimer>

namespace zor {

TfmMain& TrayApp::window()
{
    if (!window_)
        window_ = new TfmMain(*this);
    return *window_;
}

void TrayApp::startInTray(std::chrono::milliseconds wait, std::chrono::milliseconds poll,
                          std::chrono::milliseconds latePoll)
{
    if (hasTray())
        return;
    trayDeadline_ = trayClock_() + wait;
    trayLatePoll_ = latePoll;
    if (!trayPoll_) {
        trayPoll_ = new QTimer(this);
        connectHandler(trayPoll_, &QTimer::timeout, this, &TrayApp::lookForTray);
    }
    trayPoll_->start(poll);
    if (wait.count() <= 0)
        lookForTray();
}

void TrayApp::lookForTray()
{
    if (hasTray()) {
        trayPoll_->stop();
        // The icon was shown into nothing: shown again, it docks.
        trayIcon_->hide();
        trayIcon_->show();
        if (shownForWantOfTray_ && windowVisible())
            window_->hide();
        shownForWantOfTray_ = false;
        return;
    }
    if (trayClock_() < trayDeadline_)
        return;
    // Without a notification area the window is the only way to reach the
    // program; the poll goes on, less often, for a panel that comes later still.
    if (trayPoll_->intervalAsDuration() != trayLatePoll_)
        trayPoll_->setInterval(trayLatePoll_);
    if (!windowVisible() && !shownForWantOfTray_) {
        bringToFront();
        shownForWantOfTray_ = true;
    }
}

void TrayApp::TrayIcon1Click()
{
    if (trayIcon_->clickActivates())
        TrayIcon1DblClick();
}

void TrayApp::TrayIcon1DblClick()
{
    if (windowVisible())
        window_->hide();
    else
        bringToFront();
}

void TrayApp::bringToFront(const QByteArray& activationToken)
{
    // Asked for: the window stays when a notification area comes.
    shownForWantOfTray_ = false;
    TfmMain& w = window();
    if (w.isMinimized())
        w.showNormal();
    else
        w.show();
    windowActivation().activate(w, activationToken);
}

void TrayApp::updateShowCaption()
{
    action("N14")->setText(windowVisible() ? QStringLiteral("&Спрятать") : QStringLiteral("По&казать"));
}

bool TrayApp::closeRequested()
{
    if (!trayNoClose_) {
        end(true);
        return true;
    }
    // Without a notification area a hidden window could never come back.
    if (hasTray())
        window_->hide();
    else
        window_->showMinimized();
    return false;
}

void TrayApp::showOn(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::showRequested, this,
            [this](const QByteArray& token) { runHandler(fmMain, [this, &token] { bringToFront(token); }); });
}

void TrayApp::endOn(EndSignals& signals)
{
    connectHandler(&signals, &EndSignals::endRequested, this, &TrayApp::actExitExecute);
}

void TrayApp::actExitExecute()
{
    end(true);
}

void TrayApp::end(bool mayAsk)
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

} // namespace zor
