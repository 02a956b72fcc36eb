#pragma once
// The dates people keep in their contacts, read from a vCard file (.vcf) as
// phones and mail programs export it, versions 2.1, 3.0 and 4.0: folded
// lines, quoted-printable values and their CHARSET, BDAY and the wedding
// anniversaries (ANNIVERSARY, X-ANNIVERSARY). Only what a birthday file can
// hold is taken: a name and a day, with its year when the card gives one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::events {

struct ContactDate {
    enum class Kind { Birthday, Anniversary } kind = Kind::Birthday;
    std::string name; // UTF-8: FN, else the parts of N put together, else ORG
    int day = 0;
    int month = 0;
    std::optional<int> year;
};

struct ContactDates {
    bool isVCard = false; // the bytes hold at least one BEGIN:VCARD
    int cards = 0;
    std::vector<ContactDate> dates; // in the order of the cards
};

// Every dated entry of the cards in bytes. A date that is no real day (a
// 31 April, a 29 February of a common year) and a card without a name give
// nothing; 29 February without a year is kept.
ContactDates readContactDates(std::string_view bytes);

// One BDAY or anniversary value as a day: YYYY-MM-DD, YYYYMMDD, --MM-DD or
// --MMDD, any time part after a "T" left aside.
std::optional<ContactDate> parseContactDate(std::string_view value);

} // namespace zor::events
