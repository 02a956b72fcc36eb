#include "events/core/EventOffer.h"

#include "events/core/Phrases.h"

#include <string>

namespace zor::events {

void offerEvent(std::chrono::year_month_day today, std::int32_t lookAheadDays, std::chrono::sys_days date,
                std::string_view body, std::optional<std::int32_t> storedYear, std::vector<OfferedEvent>& selected)
{
    // Wide enough for any 32-bit look-ahead.
    const std::int64_t daysLeft = (date - std::chrono::sys_days{today}).count();
    if (daysLeft < 0 || daysLeft > static_cast<std::int64_t>(lookAheadDays))
        return;
    std::string text;
    text.reserve(body.size() + 40);
    appendDistance(text, daysLeft);
    text += body;
    if (storedYear)
        appendAnniversary(text, static_cast<int>(std::chrono::year_month_day{date}.year()) - std::int64_t{*storedYear});
    selected.push_back({std::move(text), static_cast<std::int32_t>(daysLeft)});
}

} // namespace zor::events
