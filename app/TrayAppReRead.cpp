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

#include "app/MainU.h"
#include "platform/core/PathText.h"
#include "platform/qt/Text.h"

#include <chrono>
#include <optional>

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

// The stepwise re-read's pace: a step works in slices of about SliceBytes
// of a file (or PrintLines lines of a print) until its time has passed, then
// lets the event loop turn.
constexpr std::size_t SliceBytes = 256 << 10;
constexpr std::size_t PrintLines = 4096;

// Runs work (true once it is done) until it is done or the step's time is up.
template <typename Work>
bool workForAStep(std::chrono::milliseconds time, Work work)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (!work())
        if (std::chrono::steady_clock::now() >= until)
            return false;
    return true;
}

} // namespace

// What a re-read collects before the panes get it.
struct TrayApp::ReReadState {
    PaneText dates;
    PaneText birth;
    std::optional<events::FileScan> scan; // the file being read
    std::optional<PaneWriter> writer;     // the print being written
    std::int32_t fontColor = 0;           // its colour of lines other than today's
};

std::int32_t TrayApp::fontColor() const
{
    return running_.appSettings().font.value_or(settings::WorkingFont{}).color;
}

std::function<bool()> TrayApp::scanStep(events::FileList list, const std::string& path,
                                        const std::shared_ptr<ReReadState>& state)
{
    const EventScanHooks::Scan& hook = list == events::FileList::Dates ? hooks_.scanDates : hooks_.scanBirth;
    if (hook)
        return [this, &hook, path] { return hook(today(), LookAheadDays, path); };
    // The birthday scan reads NoImen from the settings as they are when its file comes.
    return [this, list, path, state] {
        if (!state->scan)
            state->scan.emplace(list == events::FileList::Dates
                                    ? events::dateScan(today(), LookAheadDays, path)
                                    : events::birthScan(today(), LookAheadDays, path, utf8Of(toPath(dataDir)),
                                                        running_.appSettings().NoImen));
        if (!workForAStep(hooks_.stepTime, [&] { return state->scan->step(SliceBytes); }))
            return false;
        state->scan.reset();
        return true;
    };
}

std::function<bool()> TrayApp::printStep(events::FileList list, const std::shared_ptr<ReReadState>& state)
{
    PaneText& lines = list == events::FileList::Dates ? state->dates : state->birth;
    const EventScanHooks::Print& hook = list == events::FileList::Dates ? hooks_.printDates : hooks_.printBirth;
    // The print takes FontColor from the settings as they are when it starts.
    return [this, &lines, &hook, state] {
        if (!state->writer) {
            // Growing by doubling would copy a long list's lines over and over, in one step each time.
            lines.reserve(events::StructCount(), events::StructTextBytes());
            state->writer.emplace(lines, look_.palette);
            state->fontColor = fontColor();
        }
        if (hook)
            hook(*state->writer);
        else if (!workForAStep(hooks_.stepTime,
                               [&] { return events::PrintSome(*state->writer, state->fontColor, PrintLines); }))
            return false;
        state->writer.reset();
        return true;
    };
}

std::vector<std::function<bool()>> TrayApp::startReRead()
{
    // This re-read stands for one running in steps.
    readSteps_->cancel();
    events::ui::forgetTooLargeFiles();
    events::ui::forgetSkippedLines();

    // Both lists are read first, so that a list that stops with an error
    // stops the re-read before any file is scanned.
    const std::vector<std::string> datesFiles = events::readFileList(services_.store, events::FileList::Dates);
    const std::vector<std::string> birthFiles = events::readFileList(services_.store, events::FileList::Birthdays);
    const auto state = std::make_shared<ReReadState>();
    std::vector<std::function<bool()>> steps;
    for (const std::string& path : datesFiles)
        steps.push_back(scanStep(events::FileList::Dates, path, state));
    steps.push_back(printStep(events::FileList::Dates, state));
    for (const std::string& path : birthFiles)
        steps.push_back(scanStep(events::FileList::Birthdays, path, state));
    steps.push_back(printStep(events::FileList::Birthdays, state));
    steps.push_back([this, state] {
        // The panes change once, here. The lines they showed are let go in
        // the next step: with millions of lines, freeing them takes about as
        // long as this step, and so does handing the memory back after.
        std::swap(dates_, state->dates);
        std::swap(birth_, state->birth);
        panesRead_ = true;
        showReRead();
        return true;
    });
    steps.push_back([state] {
        state->dates.clear();
        state->birth.clear();
        return true;
    });
    steps.push_back([this] {
        afterReRead();
        return true;
    });
    // A step that fails leaves both panes empty, as a re-read that stops
    // halfway would; the entries it had collected are dropped by the cleanup.
    for (std::function<bool()>& step : steps)
        step = [this, step = std::move(step)] {
            try {
                return step();
            } catch (...) {
                dates_.clear();
                birth_.clear();
                panesRead_ = true;
                Q_EMIT panesChanged();
                throw;
            }
        };
    return steps;
}

void TrayApp::actReadEventsExecute()
{
    if (reReads_ == ReReadMode::InSteps)
        readEventsInSteps();
    else
        readEventsAtOnce();
}

void TrayApp::readEventsAtOnce()
{
    for (const std::function<bool()>& step : startReRead()) {
        try {
            while (!step()) {
            }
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

void TrayApp::remindOfTodayOnceRead()
{
    // Today's notice tells what the panes show: once they show it.
    if (readSteps_->running())
        remindAfterRead_ = true;
    else
        remindOfToday();
}

bool TrayApp::readingInSteps() const
{
    return readSteps_->running();
}

void TrayApp::showReRead()
{
    skipped_ = events::ui::takeSkippedLinesNotice();
    Q_EMIT panesChanged();
    reminder_->showCount(todayLines(dates_, birth_).size(), skipped_);
    if (remindAfterRead_) {
        remindAfterRead_ = false;
        remindOfToday();
    }
}

void TrayApp::afterReRead()
{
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
