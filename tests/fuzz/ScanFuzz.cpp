// Both scans over a file of the fuzzer's bytes, today and the look-ahead
// taken from its last bytes: the entries handed to the list are exactly those
// a day-by-day model finds (every line read, each date the first day from
// today that fits it), in the list's order by days left, each with its
// finished text; days left are never negative nor beyond the look-ahead.

#include "FuzzSupport.h"
#include "Models.h"

#include "events/core/Easter.h"
#include "events/core/Phrases.h"
#include "events/core/Scans.h"
#include "events/core/structU.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace zor;

namespace {

// Beyond this many days every date in the files has been met: 29 February
// comes back within eight years, a floating date a week after it.
constexpr std::int32_t ModelDays = 8 * 366 + 8;

struct NullPane final : events::EventPane {
    void appendLine(const std::string&, std::int32_t) override {}
};

struct Expected {
    std::int32_t days;
    std::string text;
};

std::string finished(std::size_t days, const std::string& body, std::optional<std::int32_t> year, int eventYear)
{
    std::string t;
    events::appendDistance(t, static_cast<std::int64_t>(days));
    t += body;
    if (year)
        events::appendAnniversary(t, std::int64_t{eventYear} - *year);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono;
    FuzzedDataProvider in(data, size);
    const auto mode = in.ConsumeIntegral<std::uint8_t>();
    const bool birthdays = mode & 1;
    const bool noImen = mode & 2;
    // From 1 January 1900 on, some 180 years.
    const sys_days today = sys_days{year{1900} / January / 1} + days{in.ConsumeIntegral<std::uint16_t>()};
    std::int32_t look = in.ConsumeIntegralInRange<std::int32_t>(-3, 4000);
    if (mode & 4)
        look = in.ConsumeIntegral<std::int32_t>(); // any 32-bit look-ahead
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const auto dir = fuzz::scratchDir();
    fuzz::writeBytes(dir / "scan.txt", bytes);

    // What the model expects, in line order, then as the list orders it.
    std::vector<Expected> want;
    if (look >= 0) {
        const fuzz::DayWalk walk(today, static_cast<std::size_t>(std::min(look, ModelDays)) + 1);
        for (const std::string& line : fuzz::modelEventFileLines(bytes)) {
            std::optional<std::size_t> k;
            std::string body;
            std::optional<std::int32_t> storedYear;
            if (birthdays) {
                if (noImen && line.size() >= 6 && line[5] == ' ')
                    continue;
                const auto b = fuzz::modelBirthLine(line);
                if (!b)
                    continue;
                k = walk.fixed(b->dm);
                body = b->text;
                storedYear = b->year;
            } else {
                const auto d = fuzz::modelDateLine(line);
                if (!d)
                    continue;
                if (d->easter) {
                    // Easter Sunday itself is checked against published
                    // tables elsewhere; the model takes the first year from
                    // today's whose day is not past.
                    const auto church = d->easter->orthodox ? events::Church::Orthodox : events::Church::Western;
                    int y = int(year_month_day{today}.year());
                    sys_days e = events::easterSunday(church, y) + days{d->easter->days};
                    while (e < today)
                        e = events::easterSunday(church, ++y) + days{d->easter->days};
                    k = walk.on(year_month_day{e});
                } else {
                    k = d->fixed ? walk.fixed(d->dm) : walk.floating(d->dm, d->weekday);
                }
                body = d->text;
                storedYear = d->year;
            }
            if (k)
                want.push_back({static_cast<std::int32_t>(*k), finished(*k, body, storedYear, walk.yearOf(*k))});
        }
        std::stable_sort(want.begin(), want.end(), [](const Expected& a, const Expected& b) { return a.days < b.days; });
    }

    const year_month_day ymd{today};
    if (birthdays)
        events::ScanBirth(ymd, look, "scan.txt", dir, noImen);
    else
        events::ScanDates(ymd, look, (dir / "scan.txt").string());

    ZOR_CHECK(events::StructCount() == want.size());
    std::size_t i = 0;
    std::int32_t previous = 0;
    for (const events::TStruct* e = events::StructListFirst(); e; e = e->Next, ++i) {
        ZOR_CHECK(i < want.size());
        ZOR_CHECK(e->DaysLeft >= 0 && e->DaysLeft <= look);
        ZOR_CHECK(e->DaysLeft >= previous);
        previous = e->DaysLeft;
        ZOR_CHECK(e->DaysLeft == want[i].days);
        ZOR_CHECK(e->Text == want[i].text);
        ZOR_CHECK(e->Next ? e->Next->Prev == e : events::StructListLast() == e);
    }
    ZOR_CHECK(i == want.size());

    NullPane pane;
    events::PrintDates(pane, 0);
    ZOR_CHECK(events::StructCount() == 0);
    return 0;
}
