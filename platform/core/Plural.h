#pragma once
// The Russian plural of a counted noun, the one rule of the whole program:
// 1, 21, 101 take the form of one («день»); 2 to 4, 22 to 24 that of a few
// («дня»); 0, 5 to 20, and every number ending in 11 to 14 (111, 212) that
// of many («дней»).

#include <cstdint>

namespace zor {

enum class PluralForm { One, Few, Many };

constexpr PluralForm pluralForm(std::int64_t n)
{
    // Unsigned, so that the smallest value has a magnitude too.
    const std::uint64_t abs = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::uint64_t lastTwo = abs % 100;
    const std::uint64_t last = abs % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return PluralForm::Many;
    if (last == 1)
        return PluralForm::One;
    if (last >= 2 && last <= 4)
        return PluralForm::Few;
    return PluralForm::Many;
}

} // namespace zor
