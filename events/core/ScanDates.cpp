#include "events/core/DateLine.h"
#include "events/core/EventDates.h"
#include "events/core/EventFileLimits.h"
#include "events/core/EventOffer.h"
#include "events/core/LineProblems.h"
#include "events/core/LineReader.h"
#include "events/core/Scans.h"
#include "events/core/SkippedLines.h"

namespace zor::events {

void ScanDates(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path)
{
    if (lookAheadDays < 0)
        return; // nothing can be selected
    EventFileReader reader{std::filesystem::path(path)};
    std::string line;
    std::vector<OfferedEvent> selected;
    // Only a line the scan cannot read is looked at again, so a file that
    // reads whole costs nothing more.
    std::size_t skipped = 0;
    const auto skip = [&line, &skipped] {
        if (lineProblem(line, SortMode::Dates))
            ++skipped;
    };
    while (reader.next(line)) {
        // A line that cannot be read is passed over; the lines after it still count.
        const auto split = splitDateLine(line);
        if (!split) {
            skip();
            continue;
        }
        const auto date = split->kind == DateLine::Kind::Fixed
                              ? fixedEventDate(today, split->dayMonth)
                              : floatingEventDate(today, split->dayMonth, split->weekday);
        if (!date) {
            skip();
            continue;
        }
        offerEvent(today, lookAheadDays, *date, split->description, split->year, selected);
    }
    if (reader.tooLarge()) {
        noteTooLargeFile(path);
        return;
    }
    addOffered(selected);
    noteSkippedLines(path, FileList::Dates, skipped);
}

} // namespace zor::events
