#pragma once
// Easter Sunday of a year, and the date-event lines that count days from it:
// byte 1 the Windows-1251 letter "П" (Orthodox Easter) or "З" (Western
// Easter), the sign "+" or "-", one to three digits, a blank and the
// description, as in "П+49 Троица".

#include <chrono>
#include <optional>
#include <string_view>

namespace zor::events {

enum class Church { Orthodox, Western };

// Orthodox Easter by the Julian computus, given as its Gregorian date;
// Western Easter by the Gregorian computus. Any year from 1 on.
std::chrono::sys_days easterSunday(Church church, int year);

// The letter a line of the church begins with, one Windows-1251 byte.
char easterLetter(Church church);

// The church whose letter the byte is; nothing for any other byte.
std::optional<Church> churchOfLetter(char byte);

struct EasterLine {
    Church church = Church::Orthodox;
    int days = 0;                 // -999 to 999 from Easter Sunday
    std::string_view description; // after the separating blank; may be empty
};

// Nothing when the line is not laid out so. A line may end right after its
// digits, with an empty description.
std::optional<EasterLine> splitEasterLine(std::string_view line);

// Whether the line's first bytes make it one that counts from Easter, read
// or not: the letter, then no weekday abbreviation ("Пн" and "Пт" begin with
// the same letter).
bool looksLikeEasterLine(std::string_view line);

// The day the days from Easter lead to in the first year from today's on in
// which it is not past: this year's, or next year's once this year's is over.
std::chrono::sys_days easterEventDate(std::chrono::year_month_day today, Church church, int days);

} // namespace zor::events
