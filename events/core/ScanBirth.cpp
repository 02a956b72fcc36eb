#include "events/core/BirthLine.h"
#include "events/core/EventDates.h"
#include "events/core/EventOffer.h"
#include "events/core/Scans.h"

namespace zor::events {

FileScan birthScan(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path,
                   const std::filesystem::path& dataDir, bool noImen)
{
    FileScan::LineHandler handle;
    if (lookAheadDays >= 0) // else nothing can be selected
        handle = [today, lookAheadDays, noImen](const std::string& line, std::vector<OfferedEvent>& selected) {
            if (noImen && isNameDayLine(line))
                return true; // left out, not unreadable
            const auto split = splitBirthLine(line);
            if (!split)
                return false;
            const auto date = fixedEventDate(today, split->dayMonth);
            if (!date)
                return false;
            offerEvent(today, lookAheadDays, *date, split->text, split->year, selected);
            return true;
        };
    return FileScan(path, {FileList::Birthdays, dataDir, std::move(handle)});
}

void ScanBirth(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path,
               const std::filesystem::path& dataDir, bool noImen)
{
    birthScan(today, lookAheadDays, path, dataDir, noImen).run();
}

} // namespace zor::events
