#include "platform/core/Utf8Form.h"

#include "platform/core/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

const std::string Emoji = "\xF0\x9F\x98\x80";   // U+1F600, four bytes
const std::string Greek = "\xCE\xB1";           // U+03B1, two bytes
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD written out

// Every character Windows-1251 has becomes its one byte, the others are
// carried after byte 0A, and the way back gives the UTF-8 text again.
TEST(Utf8Form, CarriesWhatWindows1251LacksAndComesBackWhole)
{
    const struct {
        const char* name;
        std::string utf8;
        std::string form;
    } cases[] = {
        {"ASCII", "  08.03 a", "  08.03 a"},
        {"Cyrillic and ё", "Вс08.08 ёЁ", cp1251::fromUtf8("Вс08.08 ёЁ").bytes},
        {"every upper-half character", cp1251::toUtf8("\x80\x98\xA0\xB9\xFF"), "\x80\x98\xA0\xB9\xFF"},
        {"four-byte character", "a" + Emoji + "b", "a\n" + Emoji + "b"},
        {"two-byte character", Greek, "\n" + Greek},
        {"U+FFFD", Replacement, "\n" + Replacement},
        {"two in a row", Emoji + Emoji, "\n" + Emoji + "\n" + Emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8form::fromUtf8(c.utf8), c.form);
        EXPECT_EQ(utf8form::toUtf8(c.form), c.utf8);
        EXPECT_EQ(utf8form::carriesForeign(c.form), c.form.find('\n') != std::string::npos);
        EXPECT_EQ(utf8form::firstCarried(c.form), c.form.find('\n'));
    }
}

// A byte 0A that carries nothing is byte 0A, and bytes that are no UTF-8
// stay the bytes they are, so any bytes give some form.
TEST(Utf8Form, WhatCarriesNothingStaysAsItIs)
{
    const struct {
        const char* name;
        std::string form;
        std::string utf8;
    } cases[] = {
        {"lone 0A", "a\nb", "a\nb"},
        {"0A before a character Windows-1251 has", "\n\xD1\x91", "\n" + cp1251::toUtf8("\xD1\x91")},
        {"0A at the end", "a\n", "a\n"},
        {"0A before a cut sequence", "\n\xF0\x9F", "\n" + cp1251::toUtf8("\xF0\x9F")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8form::toUtf8(c.form), c.utf8);
        EXPECT_FALSE(utf8form::carriesForeign(c.form));
        EXPECT_EQ(utf8form::firstCarried(c.form), std::string::npos);
        EXPECT_EQ(utf8form::charLength(c.form, 0), 1u);
    }
    EXPECT_EQ(utf8form::fromUtf8("a\xFF\xC0\x80z"), "a\xFF\xC0\x80z");
    EXPECT_EQ(utf8form::fromUtf8("\xED\xA0\x80"), "\xED\xA0\x80"); // a surrogate is no character
}

TEST(Utf8Form, ACarriedCharacterIsNeverCut)
{
    const std::string carried = utf8form::fromUtf8(Emoji);
    const std::string form = "ab" + carried + "c";
    EXPECT_EQ(utf8form::charLength(form, 2), 5u);
    const struct {
        std::size_t at;
        std::size_t cut;
    } cuts[] = {{0, 0}, {2, 2}, {3, 2}, {6, 2}, {7, 7}, {8, 8}, {99, 8}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(utf8form::cutBefore(form, c.at), c.cut);
    }
}

// A whole file in one pass: its form, where its own LF bytes stand in it,
// whether it holds a byte above 7F, and no form at all when it is no UTF-8.
TEST(Utf8Form, AWholeFileInOnePass)
{
    const struct {
        const char* name;
        std::string text;
        bool valid;
        std::string form;
        std::vector<std::size_t> lineFeeds;
        bool high;
    } cases[] = {
        {"ASCII", "a\nb\r\n", true, "a\nb\r\n", {1, 4}, false},
        {"empty", "", true, "", {}, false},
        {"Cyrillic", "я\nЯ", true, "\xFF\n\xDF", {1}, true},
        {"carried, then more", Greek + "\n" + Emoji + "\nz\n", true,
         "\n" + Greek + "\n\n" + Emoji + "\nz\n", {3, 9, 11}, true},
        {"every character carried", Emoji + Emoji + Emoji, true, "\n" + Emoji + "\n" + Emoji + "\n" + Emoji, {}, true},
        {"Windows-1251", "\xFF\n", false, "", {}, true},
        {"cut short", "ok\n\xD1", false, "", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string form = "stale";
        std::vector<std::size_t> feeds{99};
        bool high = !c.high;
        EXPECT_EQ(utf8form::fromValidUtf8(c.text, form, feeds, high), c.valid);
        EXPECT_EQ(high, c.high);
        if (!c.valid)
            continue;
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(feeds, c.lineFeeds);
    }
}

} // namespace
} // namespace zor
