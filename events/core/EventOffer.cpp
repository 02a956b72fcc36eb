#include "events/core/EventOffer.h"

#include "events/core/Phrases.h"
#include "events/core/structU.h"

#include <string>

namespace zor::events {

void offerEvent(std::chrono::year_month_day today, std::int32_t lookAheadDays, std::chrono::sys_days date,
                std::string_view body, std::optional<std::int64_t> years)
{
    // Wide enough for any 32-bit look-ahead.
    const std::int64_t daysLeft = (date - std::chrono::sys_days{today}).count();
    if (daysLeft < 0 || daysLeft > static_cast<std::int64_t>(lookAheadDays))
        return;
    std::string text;
    text.reserve(body.size() + 40);
    appendDistance(text, daysLeft);
    text += body;
    if (years)
        appendAnniversary(text, *years);
    AddStruct(std::move(text), static_cast<std::int32_t>(daysLeft));
}

} // namespace zor::events
