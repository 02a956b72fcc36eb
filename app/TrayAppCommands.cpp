// The commands that open the program's windows, each made the first time it
// is shown and owned by the program, without a main window among its owners.

#include "app/TrayApp.h"

#include "alarms/ui/BudU.h"
#include "alarms/ui/TodayEventsU.h"
#include "app/CalendarExport.h"
#include "events/ui/DatBirthFilesU.h"
#include "platform/qt/Boxes.h"
#include "settings/ui/PrefU.h"
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"
#include "widgets/WindowOnDemand.h"

#include "app/MainU.h"

namespace zor {

namespace {

// The text windows' font and background: the settings' working font and colour.
text::LookSource settingsLook(const settings::RunningSettings& running)
{
    return [&running]() -> std::optional<text::MemoLook> {
        return text::MemoLook{running.workingFont(), running.workingFontColor(), running.backgroundColor()};
    };
}

} // namespace

void TrayApp::actPropExecute()
{
    showOnDemand(fmPref, running_, nullptr);
}

void TrayApp::actZametkiExecute()
{
    if (!fmZam) {
        windowOnDemand(fmZam, services_.dataDir, settingsLook(running_), nullptr);
        // Ending the program with the notes open keeps what was typed.
        connect(this, &TrayApp::ending, fmZam, [this] { fmZam->writeAtEnd(endingMayAsk_); });
    }
    showOnDemand(fmZam, services_.dataDir, settingsLook(running_), nullptr);
}

void TrayApp::actHelpExecute()
{
    showOnDemand(fmHelp, nullptr);
}

void TrayApp::openTextCollection(const TextCollection& collection)
{
    windowOnDemand(fmPrik, services_.collections, settingsLook(running_), nullptr).openCollection(collection);
}

void TrayApp::actBudExecute()
{
    if (!fmBud) {
        windowOnDemand(fmBud, services_.dataDir, nullptr);
        // Ending the program with the list open keeps the alarms set in it.
        connect(this, &TrayApp::ending, fmBud, [this] { fmBud->saveAtEnd(endingMayAsk_); });
        // Its saves count at once, whatever the folder's watch sees.
        connect(fmBud, &TfmBud::saved, this, &TrayApp::wakeTimer);
    }
    showOnDemand(fmBud, services_.dataDir, nullptr);
}

void TrayApp::N15Click()
{
    windowOnDemand(frmTodayEvents, nullptr).showToday(services_.dataDir);
}

void TrayApp::actDatesExecute()
{
    openEventFiles(true);
}

void TrayApp::actBirthExecute()
{
    openEventFiles(false);
}

void TrayApp::openEventFiles(bool datesMode)
{
    TfmDatBirthFiles& files = windowOnDemand(fmDatBirthFiles, services_.store, services_.dataDir, nullptr);
    files.DatesMode = datesMode;
    files.exec();
    // Whether or not anything changed.
    actReadEventsExecute();
}

void TrayApp::actExportCalendarExecute()
{
    exportCalendarAsked(services_.store, services_.dataDir, running_.appSettings().NoImen);
}

void TrayApp::actAboutExecute()
{
    boxes().message(fmMain, QStringLiteral("О Программе"),
                    QStringLiteral("Зорянка\nВерсия %1").arg(QStringLiteral(ZOR_VERSION)));
}

void TrayApp::actShutDownExecute()
{
    // A key pressed by mistake must not power the machine off; an alarm's
    // shutdown goes straight to the runner and does not ask.
    if (boxes().confirm(fmMain, QStringLiteral("Выключить компьютер?")) != Answer::Yes)
        return;
    alarms_->shutDown();
}

} // namespace zor
