#include "alarms/core/CheckMemory.h"

#include "platform/core/StoreLayout.h"

#include <array>
#include <cstdio>

namespace zor::alarms {

namespace {

using namespace std::chrono;

// The digits of text[at, at + count) as a number; nothing when one is no digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
{
    int n = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

} // namespace

std::string lastCheckedText(const ClockReading& checked)
{
    const auto day = floor<days>(checked.local);
    const year_month_day ymd{day};
    const hh_mm_ss time{checked.local - day};
    const seconds offset = checked.local.time_since_epoch() - checked.utc.time_since_epoch();
    const long long offsetMinutes = duration_cast<minutes>(offset < 0s ? -offset : offset).count();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d %c%02lld%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), offset < 0s ? '-' : '+', offsetMinutes / 60,
                  offsetMinutes % 60);
    return text;
}

std::optional<ClockReading> parseLastChecked(std::string_view text, const Clock& zone)
{
    // "YYYY-MM-DD HH:MM:SS", then optionally " +HHMM".
    if (text.size() != 19 && text.size() != 25)
        return std::nullopt;
    constexpr std::array<std::pair<std::size_t, char>, 5> marks{
        {{4, '-'}, {7, '-'}, {10, ' '}, {13, ':'}, {16, ':'}}};
    for (const auto& [at, c] : marks)
        if (text[at] != c)
            return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2), h = digits(text, 11, 2),
               mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok())
        return std::nullopt;
    const LocalTime local = local_days{date} + hours{*h} + minutes{*mi} + seconds{*s};

    seconds offset{};
    if (text.size() == 25) {
        const auto oh = digits(text, 21, 2), om = digits(text, 23, 2);
        if (text[19] != ' ' || (text[20] != '+' && text[20] != '-') || !oh || !om || *om > 59)
            return std::nullopt;
        offset = hours{*oh} + minutes{*om};
        if (text[20] == '-')
            offset = -offset;
    } else {
        const sys_seconds guess{local.time_since_epoch()};
        offset = zone.toLocal(guess).time_since_epoch() - guess.time_since_epoch();
    }
    return ClockReading{sys_seconds{local.time_since_epoch() - offset}, local};
}

std::optional<ClockReading> CheckMemory::recall(const Clock& zone) const
{
    const std::optional<StoredValue> value = store_.value(settings::AppKey, LastCheckedValue);
    if (!value || (value->type != ValueType::Text && value->type != ValueType::ExpandText))
        return std::nullopt;
    return parseLastChecked(value->data, zone);
}

void CheckMemory::note(const ClockReading& checked)
{
    noted_ = checked;
    if (!tried_ || checked.utc < tried_->utc)
        write();
}

void CheckMemory::keep()
{
    if (noted_ && lastCheckedText(*noted_) != written_)
        write();
}

void CheckMemory::write()
{
    tried_ = noted_;
    const std::string text = lastCheckedText(*noted_);
    StoreBatch batch;
    batch.setText(settings::AppKey, LastCheckedValue, text);
    if (store_.apply(batch).ok())
        written_ = text;
}

} // namespace zor::alarms
