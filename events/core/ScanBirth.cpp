#include "events/core/BirthLine.h"
#include "events/core/EventDates.h"
#include "events/core/EventFileLimits.h"
#include "events/core/EventOffer.h"
#include "events/core/LineProblems.h"
#include "events/core/LineReader.h"
#include "events/core/Scans.h"
#include "events/core/SkippedLines.h"

#include "platform/core/Process.h"

namespace zor::events {

void ScanBirth(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path,
               const std::filesystem::path& dataDir, bool noImen)
{
    // A bare file name means the data folder; the folder stays current
    // after the scan, whether or not the file opens.
    setCurrentDirectory(dataDir);
    if (lookAheadDays < 0)
        return; // nothing can be selected
    EventFileReader reader{std::filesystem::path(path)};
    std::string line;
    std::vector<OfferedEvent> selected;
    // Only a line the scan cannot read is looked at again, so a file that
    // reads whole costs nothing more.
    std::size_t skipped = 0;
    const auto skip = [&line, &skipped] {
        if (lineProblem(line, SortMode::Birthdays))
            ++skipped;
    };
    while (reader.next(line)) {
        if (noImen && isNameDayLine(line))
            continue;
        // A line that cannot be read is passed over; the lines after it still count.
        const auto split = splitBirthLine(line);
        if (!split) {
            skip();
            continue;
        }
        const auto date = fixedEventDate(today, split->dayMonth);
        if (!date) {
            skip();
            continue;
        }
        offerEvent(today, lookAheadDays, *date, split->text, split->year, selected);
    }
    if (reader.tooLarge()) {
        noteTooLargeFile(path);
        return;
    }
    addOffered(selected);
    noteSkippedLines(path, FileList::Birthdays, skipped);
}

} // namespace zor::events
