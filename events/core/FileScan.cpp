#include "events/core/FileScan.h"

#include "events/core/EventFileLimits.h"
#include "events/core/LineProblems.h"
#include "events/core/SkippedLines.h"
#include "events/core/structU.h"

#include "platform/core/PathText.h"
#include "platform/core/Process.h"

#include <algorithm>
#include <utility>

namespace zor::events {

namespace {

// What handling a line and adding an entry cost beside their bytes, in bytes
// read or converted that take about as long.
constexpr std::size_t LineCost = 32;
constexpr std::size_t EntryCost = 32;

SortMode modeOf(FileList list)
{
    return list == FileList::Dates ? SortMode::Dates : SortMode::Birthdays;
}

std::size_t cost(std::size_t bytes, std::size_t extra, std::size_t budget)
{
    return std::min(budget, bytes + extra);
}

} // namespace

FileScan::FileScan(std::string path, Kind kind) : path_(std::move(path)), kind_(std::move(kind)) {}
FileScan::FileScan(FileScan&&) noexcept = default;
FileScan& FileScan::operator=(FileScan&&) noexcept = default;
FileScan::~FileScan() = default;

bool FileScan::step(std::size_t budget)
{
    budget = std::max<std::size_t>(budget, 1);
    if (phase_ == Phase::Start)
        start();
    if (phase_ == Phase::Loading && reader_->load(budget)) {
        phase_ = Phase::Lines;
        // Room for every event the content can hold, each at least "dd.MM"
        // and a byte that ends it: the selection then never moves, which
        // would hold a step up for a large file. Untouched room costs no memory.
        selected_.reserve(std::min(MaxEventFileLines, reader_->size() / 6 + 1));
    }
    while (phase_ == Phase::Lines && budget > 0)
        handleLine(budget);
    while (phase_ == Phase::Adding && budget > 0)
        addSome(budget);
    if (phase_ == Phase::Adding && added_ == selected_.size())
        end();
    return done();
}

void FileScan::start()
{
    // A bare file name of a birthday file means the program's folder; the
    // folder stays current after the scan, whether or not the file opens.
    if (!kind_.currentDir.empty())
        setCurrentDirectory(kind_.currentDir);
    if (!kind_.handleLine) {
        phase_ = Phase::Done;
        return;
    }
    reader_ = std::make_unique<EventFileReader>(pathFromUtf8(path_), EventFileReader::InSlices{});
    phase_ = Phase::Loading;
}

void FileScan::handleLine(std::size_t& budget)
{
    if (!reader_->next(line_)) {
        if (reader_->tooLarge()) {
            noteTooLargeFile(path_);
            selected_ = {};
            phase_ = Phase::Done;
        } else {
            phase_ = Phase::Adding;
        }
        reader_.reset();
        return;
    }
    budget -= cost(line_.size(), LineCost, budget);
    // A line that cannot be read is passed over; the lines after it still
    // count. Only such a line is looked at again, so a file that reads whole
    // costs nothing more.
    if (!kind_.handleLine(line_, selected_) && lineProblem(line_, modeOf(kind_.list)))
        ++skipped_;
}

void FileScan::addSome(std::size_t& budget)
{
    if (added_ == selected_.size()) {
        end();
        return;
    }
    OfferedEvent& e = selected_[added_++];
    budget -= cost(e.text.size(), EntryCost, budget);
    AddStruct(std::move(e.text), e.daysLeft);
}

void FileScan::end()
{
    selected_ = {};
    noteSkippedLines(path_, kind_.list, skipped_);
    phase_ = Phase::Done;
}

} // namespace zor::events
