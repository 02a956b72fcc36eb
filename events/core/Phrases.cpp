#include "events/core/Phrases.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Plural.h"

#include <charconv>
#include <string_view>

namespace zor::events {

namespace {

// The phrases as the code page holds them, converted once from this file's UTF-8.
struct Phrases {
    std::string today;
    std::string tomorrow;
    std::string in;
    std::string day;      // " день "
    std::string fewDays;  // " дня "
    std::string manyDays; // " дней "
    std::string anniversaryEnd;
};

std::string bytes(std::string_view utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

const Phrases& phrases()
{
    static const Phrases p{
        bytes("Сегодня "), bytes("Завтра "), bytes("Через "),
        bytes(" день "),   bytes(" дня "),   bytes(" дней "),
        bytes("-я годовщина)"),
    };
    return p;
}

void appendNumber(std::string& out, std::int64_t n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

} // namespace

const std::string& dayWord(std::int64_t days)
{
    const Phrases& p = phrases();
    switch (pluralForm(days)) {
    case PluralForm::One:
        return p.day;
    case PluralForm::Few:
        return p.fewDays;
    case PluralForm::Many:
        break;
    }
    return p.manyDays;
}

void appendDistance(std::string& out, std::int64_t days)
{
    const Phrases& p = phrases();
    if (days == 0) {
        out += p.today;
    } else if (days == 1) {
        out += p.tomorrow;
    } else {
        out += p.in;
        appendNumber(out, days);
        out += dayWord(days);
    }
}

void appendAnniversary(std::string& out, std::int64_t years)
{
    out += " (";
    appendNumber(out, years);
    out += phrases().anniversaryEnd;
}

} // namespace zor::events
