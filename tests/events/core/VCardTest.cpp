#include "events/core/VCard.h"
#include "events/core/ContactLines.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace zor::events {
namespace {

// "B 05.11.1975 name" or "A 05.11 name": what was read, told apart from how
// a birthday file would write it.
std::vector<std::string> read(const std::string& bytes)
{
    std::vector<std::string> out;
    for (const ContactDate& d : readContactDates(bytes).dates) {
        char date[16];
        if (d.year)
            std::snprintf(date, sizeof date, "%02d.%02d.%04d", d.day, d.month, *d.year);
        else
            std::snprintf(date, sizeof date, "%02d.%02d", d.day, d.month);
        out.push_back(std::string(d.kind == ContactDate::Kind::Birthday ? "B " : "A ") + date + ' ' + d.name);
    }
    return out;
}

std::string card(const std::string& version, const std::string& body)
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

struct CardCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

class VCardRead : public ::testing::TestWithParam<CardCase> {};

TEST_P(VCardRead, TakesTheNameAndDates)
{
    EXPECT_EQ(read(GetParam().bytes), GetParam().expected);
}

const std::string Ivan = "FN:Иван Петров\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cards, VCardRead,
    ::testing::Values(
        CardCase{"dashed", card("3.0", Ivan + "BDAY:1975-11-05\r\n"), {"B 05.11.1975 Иван Петров"}},
        CardCase{"basic", card("4.0", Ivan + "BDAY:19751105\r\n"), {"B 05.11.1975 Иван Петров"}},
        CardCase{"no year dashed", card("4.0", Ivan + "BDAY:--11-05\r\n"), {"B 05.11 Иван Петров"}},
        CardCase{"no year basic", card("4.0", Ivan + "BDAY:--1105\r\n"), {"B 05.11 Иван Петров"}},
        CardCase{"time part", card("3.0", Ivan + "BDAY:1975-11-05T00:00:00Z\r\n"), {"B 05.11.1975 Иван Петров"}},
        CardCase{"basic time",
                 card("4.0", Ivan + "BDAY;VALUE=date-and-or-time:19751105T120000\r\n"),
                 {"B 05.11.1975 Иван Петров"}},
        CardCase{
            "omitted year", card("3.0", Ivan + "BDAY;X-APPLE-OMIT-YEAR=1604:1604-11-05\r\n"), {"B 05.11 Иван Петров"}},
        CardCase{"29 February without year", card("4.0", Ivan + "BDAY:--0229\r\n"), {"B 29.02 Иван Петров"}},
        CardCase{"29 February of a common year", card("3.0", Ivan + "BDAY:1975-02-29\r\n"), {}},
        CardCase{"no such day", card("3.0", Ivan + "BDAY:1975-04-31\r\n"), {}},
        CardCase{"text birthday", card("4.0", Ivan + "BDAY;VALUE=text:circa 1800\r\n"), {}},
        CardCase{"no birthday", card("3.0", Ivan + "TEL:+7 900 000-00-00\r\n"), {}},
        CardCase{"anniversary",
                 card("4.0", Ivan + "BDAY:--0305\r\nANNIVERSARY:20010616\r\n"),
                 {"B 05.03 Иван Петров", "A 16.06.2001 Иван Петров"}},
        CardCase{"phone anniversary", card("3.0", Ivan + "X-ANNIVERSARY:2001-06-16\r\n"), {"A 16.06.2001 Иван Петров"}},
        CardCase{"grouped", card("3.0", Ivan + "item1.BDAY:1975-11-05\r\n"), {"B 05.11.1975 Иван Петров"}},
        CardCase{"N put together",
                 card("3.0", "N:Петров;Иван;Сергеевич;д-р;мл.\r\nBDAY:1975-11-05\r\n"),
                 {"B 05.11.1975 д-р Иван Сергеевич Петров мл."}},
        CardCase{
            "FN before N", card("3.0", "N:Петров;Иван;;;\r\nFN:Ваня\r\nBDAY:1975-11-05\r\n"), {"B 05.11.1975 Ваня"}},
        CardCase{"escapes",
                 card("3.0", "FN:Петров\\, Иван\\nмл.\r\nBDAY:1975-11-05\r\n"),
                 {"B 05.11.1975 Петров, Иван мл."}},
        CardCase{"folded 3.0 drops the blank",
                 card("3.0", "FN:Иван Пе\r\n тров\r\nBDAY:1975-1\r\n\t1-05\r\n"),
                 {"B 05.11.1975 Иван Петров"}},
        CardCase{"folded 2.1 keeps the blank",
                 card("2.1", "FN:Иван\r\n Петров\r\nBDAY:19751105\r\n"),
                 {"B 05.11.1975 Иван Петров"}},
        CardCase{"quoted-printable UTF-8 with soft breaks",
                 card("2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=9F=D0=B5=D1=82=D1=80=D0=BE=D0=B2;=\r\n"
                             "=D0=98=D0=B2=D0=B0=D0=BD;;;\r\nBDAY:1975-11-05\r\n"),
                 {"B 05.11.1975 Иван Петров"}},
        CardCase{"quoted-printable Windows-1251, bare parameter",
                 card("2.1", "FN;CHARSET=WINDOWS-1251;QUOTED-PRINTABLE:=C8=E2=E0=ED\r\nBDAY:19751105\r\n"),
                 {"B 05.11.1975 Иван"}},
        CardCase{"Windows-1251 without a charset",
                 card("2.1", "FN:\xC8\xE2\xE0\xED\r\nBDAY:19751105\r\n"),
                 {"B 05.11.1975 Иван"}},
        CardCase{"Latin-1", card("2.1", "FN;CHARSET=ISO-8859-1:Jos\xE9\r\nBDAY:19751105\r\n"), {"B 05.11.1975 José"}},
        CardCase{"base64 photo passed over",
                 card("2.1", Ivan + "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r\n BDAY:1\r\n\r\nBDAY:1975-11-05\r\n"),
                 {"B 05.11.1975 Иван Петров"}},
        CardCase{"ORG when there is no name",
                 card("3.0", "ORG:Ромашка;Отдел\r\nBDAY:1990-01-01\r\n"),
                 {"B 01.01.1990 Ромашка"}},
        CardCase{"no name at all", card("3.0", "BDAY:1990-01-01\r\n"), {}},
        CardCase{"lone LF line ends and a mark",
                 "\xEF\xBB\xBF"
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Иван\nBDAY:1975-11-05\nEND:VCARD\n",
                 {"B 05.11.1975 Иван"}},
        CardCase{"several cards, an agent nested",
                 card("3.0", "FN:Анна\r\nBDAY:--0101\r\n")
                     + card("2.1", "FN:Борис\r\nAGENT:\r\nBEGIN:VCARD\r\n"
                                   "FN:Чужой\r\nBDAY:19000101\r\nEND:VCARD\r\nBDAY:19800202\r\n"),
                 {"B 01.01 Анна", "B 02.02.1980 Борис"}}));

TEST(VCard, TellsAFileThatHoldsNoCard)
{
    const ContactDates text = readContactDates("05.11.1975 Иван\r\nFN:Иван\r\n");
    EXPECT_FALSE(text.isVCard);
    const ContactDates cards = readContactDates(card("3.0", Ivan) + card("4.0", Ivan + "BDAY:--0101\r\n"));
    EXPECT_TRUE(cards.isVCard);
    EXPECT_EQ(cards.cards, 2);
    EXPECT_EQ(cards.dates.size(), 1u);
}

TEST(ContactLines, BuildsTheBirthdayLayout)
{
    ContactDate d{ContactDate::Kind::Birthday, "Иван", 5, 3, 1975};
    EXPECT_EQ(birthLineFor(d), "05.03.1975 Иван");
    d.year.reset();
    EXPECT_EQ(birthLineFor(d), "05.03 Иван");
    d.kind = ContactDate::Kind::Anniversary;
    EXPECT_EQ(birthLineFor(d), "05.03 Иван, годовщина свадьбы");
}

TEST(ContactLines, FindsTheSameDateAndText)
{
    using test::cp;
    const std::vector<std::string> lines{cp("05.03.1975 Иван "), cp("07.08 Анна"), cp("01.01.2000")};
    EXPECT_TRUE(holdsBirthLine(lines, cp("05.03.1975 Иван")));
    EXPECT_TRUE(holdsBirthLine(lines, cp("07.08  Анна")));
    EXPECT_FALSE(holdsBirthLine(lines, cp("05.03 Иван"))); // the year differs
    EXPECT_FALSE(holdsBirthLine(lines, cp("05.03.1976 Иван")));
    EXPECT_FALSE(holdsBirthLine(lines, cp("07.08 Анна Петрова")));
    EXPECT_FALSE(holdsBirthLine(lines, cp("07.08.1990 Анна")));
}

} // namespace
} // namespace zor::events
