#include "events/core/BirthSearch.h"

#include "EventTestSupport.h"

#include "platform/core/Utf8Form.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zor::events {
namespace {

using test::cp;

std::vector<std::string> search(const std::vector<std::string>& utf8Lines, const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& l : utf8Lines)
        lines.push_back(cp(l));
    std::vector<std::string> out;
    for (const std::string& d : searchBirthLines(lines, cp(text)))
        out.push_back(test::utf8(d));
    return out;
}

const std::vector<std::string> Masha{"05.11.1975 Маши", "12.06 Маши", "01.01.2000 Ивана"};

struct SearchCase {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
    std::vector<std::string> expected;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class BirthSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BirthSearchCases, ListsTheDatesOfTheMatchingLinesInOrder)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(search(c.lines, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Search, BirthSearchCases,
    ::testing::Values(
        SearchCase{"name_with_and_without_year", Masha, "Маши", {"05.11.1975", "12.06 "}},
        SearchCase{"letter_case_counts", Masha, "маши", {}},
        SearchCase{"date_bytes_take_part", Masha, "11", {"05.11.1975"}},
        SearchCase{"empty_text_finds_nothing", Masha, "", {}},
        SearchCase{"no_match", Masha, "Пети", {}},
        // A line shorter than 6 bytes is listed as it stands.
        SearchCase{"short_line_as_it_stands", {"Маши", "05.11 Маши"}, "Маши", {"Маши", "05.11 "}},
        // Byte 6 neither "." nor a blank still gives bytes 1-6.
        SearchCase{"byte_six_other", {"05.11xМаши"}, "Маши", {"05.11x"}},
        // A point at byte 6 on a line shorter than 10 bytes gives all of it.
        SearchCase{"short_line_with_point", {"05.11.19"}, "19", {"05.11.19"}},
        SearchCase{"empty_lines_never_match", {"", "05.11 Маши", ""}, "М", {"05.11 "}},
        SearchCase{"text_spanning_date_and_name", Masha, "1975 М", {"05.11.1975"}}),
    [](const ::testing::TestParamInfo<SearchCase>& test) { return std::string(test.param.name); });

TEST(BirthSearch, ComparesBytesSoCyrillicCaseAndYoAreDistinct)
{
    // е and ё, Е and е differ by byte; none stands for another.
    EXPECT_EQ(search({"05.11 Алёны", "06.11 Алены"}, "Алёны"), std::vector<std::string>{"05.11 "});
    EXPECT_EQ(search({"05.11 Алёны", "06.11 АЛЁНЫ"}, "АЛЁНЫ"), std::vector<std::string>{"06.11 "});
}

// The lines of a UTF-8 file in their Windows-1251 form: a character carried
// after byte 0A is found whole, and its own bytes (F0 of an emoji is "р" in
// Windows-1251, E2 of a heart is "в", CE of a Greek letter is "О") are no
// letters of the text.
TEST(BirthSearch, ACarriedCharacterIsFoundWholeAndNeverByItsBytes)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string heart = "\xE2\x9D\xA4";
    const std::string alpha = "\xCE\xB1";
    const std::vector<std::string> lines{"05.11.1975 Маши " + emoji, "06.11 Оли " + heart, "07.11 Гали " + alpha,
                                         "08.11 Петра"};
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> found;
    } cases[] = {
        {"emoji", emoji, {"05.11.1975"}},
        {"heart after the name", "Оли " + heart, {"06.11 "}},
        {"lead byte of an emoji", "р", {"08.11 "}},
        {"lead byte of a heart", "в", {}},
        {"lead byte of a Greek letter", "О", {"06.11 "}},
        {"last byte of an emoji", "Ђ", {}},
    };
    std::vector<std::string> forms;
    for (const std::string& l : lines)
        forms.push_back(utf8form::fromUtf8(l));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const std::string& d : searchBirthLines(forms, utf8form::fromUtf8(c.text)))
            found.push_back(utf8form::toUtf8(d));
        EXPECT_EQ(found, c.found);
    }
}

} // namespace
} // namespace zor::events
