// The re-read of the event files into the panes' lines, the weekday and the
// settings' look of the panes.

#include "app/TrayApp.h"

#include "app/PaneWriter.h"
#include "app/StartUpFolder.h"
#include "app/StepRunner.h"
#include "app/TodayReminder.h"
#include "app/WeekDays.h"
#include "events/core/FileLists.h"
#include "events/core/Scans.h"
#include "events/ui/SkippedLinesNotice.h"
#include "events/ui/TooLargeFiles.h"
#include "platform/core/Clock.h"
#include "platform/core/FreeMemory.h"
#include "widgets/WindowOnDemand.h"
#include "settings/ui/PrefU.h"

#include "app/MainU.h"

namespace zor {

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

void TrayApp::useEventCalendarWhereNoHook()
{
    // The birthday scan reads NoImen, and the print FontColor, from the
    // settings as they are at that moment.
    const auto fontColor = [this] { return running_.appSettings().font.value_or(settings::WorkingFont{}).color; };
    if (!hooks_.scanDates)
        hooks_.scanDates = [](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            events::ScanDates(day, ahead, path);
        };
    if (!hooks_.printDates)
        hooks_.printDates = [fontColor](events::EventPane& pane) { events::PrintDates(pane, fontColor()); };
    if (!hooks_.scanBirth)
        hooks_.scanBirth = [this](std::chrono::year_month_day day, std::int32_t ahead, const std::string& path) {
            events::ScanBirth(day, ahead, path, dataDir.toStdString(), running_.appSettings().NoImen);
        };
    if (!hooks_.printBirth)
        hooks_.printBirth = [fontColor](events::EventPane& pane) { events::PrintBirth(pane, fontColor()); };
}

std::vector<std::function<void()>> TrayApp::startReRead()
{
    // This re-read stands for one running in steps.
    readSteps_->cancel();
    dates_.clear();
    birth_.clear();
    panesRead_ = true;
    Q_EMIT panesChanged();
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
        PaneWriter writer(*dates, look_.palette);
        hooks_.printDates(writer);
    });
    for (const std::string& path : birthFiles)
        steps.push_back([this, path] { hooks_.scanBirth(today(), LookAheadDays, path); });
    steps.push_back([this, birth] {
        PaneWriter writer(*birth, look_.palette);
        hooks_.printBirth(writer);
    });
    steps.push_back([this, dates, birth] {
        dates_ = std::move(*dates);
        birth_ = std::move(*birth);
        afterReRead();
    });
    return steps;
}

void TrayApp::actReadEventsExecute()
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

void TrayApp::readEventsInSteps()
{
    readSteps_->start(startReRead(), dropCollectedEntries);
}

bool TrayApp::readingInSteps() const
{
    return readSteps_->running();
}

std::chrono::steady_clock::duration TrayApp::longestReadStep() const
{
    return readSteps_->longestStep();
}

void TrayApp::afterReRead()
{
    skipped_ = events::ui::takeSkippedLinesNotice();
    Q_EMIT panesChanged();
    reminder_->showCount(todayLines(dates_, birth_).size(), skipped_);
    if (remindAfterRead_) {
        remindAfterRead_ = false;
        remindOfToday();
    }
    // The scans read whole files; what their buffers held goes back to the
    // system, not kept by the allocator for the rest of the run.
    returnFreedMemory();
    events::ui::tellTooLargeFiles(fmMain);
}

void TrayApp::readEvents()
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

void TrayApp::startUpReadEvents()
{
    if (startUpRead_ == StartUpRead::InSteps)
        readEventsInSteps();
    else
        actReadEventsExecute();
}

void TrayApp::remindOfToday()
{
    if (running_.appSettings().Notify)
        reminder_->remind(todayLines(dates_, birth_), today());
}

void TrayApp::actWeekDayExecute()
{
    weekDay_ = weekDayName(todayWeekday());
    Q_EMIT weekDayChanged();
}

void TrayApp::readPropExecute()
{
    running_.load();
    look_.font = running_.workingFont();
    look_.palette.setColor(QPalette::Base, running_.backgroundColor());
    look_.palette.setColor(QPalette::Text, running_.workingFontColor());
    Q_EMIT lookChanged();
}

void TrayApp::clearBirthPane()
{
    birth_.clear();
    Q_EMIT panesChanged();
}

} // namespace zor
