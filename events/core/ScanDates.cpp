#include "events/core/DateLine.h"
#include "events/core/EventDates.h"
#include "events/core/EventOffer.h"
#include "events/core/Scans.h"

namespace zor::events {

FileScan dateScan(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path)
{
    FileScan::LineHandler handle;
    if (lookAheadDays >= 0) // else nothing can be selected
        handle = [today, lookAheadDays](const std::string& line, std::vector<OfferedEvent>& selected) {
            const auto split = splitDateLine(line);
            if (!split)
                return false;
            std::optional<std::chrono::sys_days> date;
            switch (split->kind) {
            case DateLine::Kind::Fixed: date = fixedEventDate(today, split->dayMonth); break;
            case DateLine::Kind::Floating: date = floatingEventDate(today, split->dayMonth, split->weekday); break;
            case DateLine::Kind::Easter: date = easterEventDate(today, split->church, split->easterDays); break;
            }
            if (!date)
                return false;
            offerEvent(today, lookAheadDays, *date, split->description, split->year, selected);
            return true;
        };
    return FileScan(path, {FileList::Dates, {}, std::move(handle)});
}

void ScanDates(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path)
{
    dateScan(today, lookAheadDays, path).run();
}

} // namespace zor::events
