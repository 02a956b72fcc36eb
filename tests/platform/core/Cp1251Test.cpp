#include "platform/core/Cp1251.h"

#include <gtest/gtest.h>

#include <set>

using namespace zor;

namespace {

TEST(Cp1251, EveryByteRoundTripsThroughItsOwnCharacter)
{
    std::string all;
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        all += static_cast<char>(byte);
        const char32_t c = cp1251::toUnicode(byte);
        EXPECT_TRUE(seen.insert(c).second) << "two bytes share U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(cp1251::toByte(c), byte) << "byte " << b;
    }
    const cp1251::EncodeResult back = cp1251::fromUtf8(cp1251::toUtf8(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

TEST(Cp1251, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char32_t ch;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, U'A', "A"},
        {0xC0, U'А', "А"},
        {0xDF, U'Я', "Я"},
        {0xE0, U'а', "а"},
        {0xFF, U'я', "я"},
        {0xA8, U'Ё', "Ё"},
        {0xB8, U'ё', "ё"},
        {0xB9, U'№', "№"},
        {0x88, U'€', "€"},
        {0x96, U'–', "–"},
        {0xAB, U'«', "«"},
        {0xA0, U'\u00A0', "\u00A0"},
        {0x98, U'\u0098', "\u0098"}, // no character in the code page: kept as U+0098
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251::toUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(cp1251::toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
        const auto enc = cp1251::fromUtf8(c.utf8);
        ASSERT_TRUE(enc.ok()) << int(c.byte);
        EXPECT_EQ(enc.bytes, std::string(1, static_cast<char>(c.byte)));
    }
    EXPECT_EQ(cp1251::fromUtf8("Зорянка 2024").bytes, "\xC7\xEE\xF0\xFF\xED\xEA\xE0 2024");
}

TEST(Cp1251, CharacterWithoutByteIsReportedNotReplaced)
{
    struct Case {
        const char* utf8;
        char32_t bad;
    };
    const Case cases[] = {
        {"caf\u00E9", U'\u00E9'},
        {"Жук \u4E2D\u00E9", U'\u4E2D'}, // the first one is reported
        {"smile \U0001F600", U'\U0001F600'},
        {"\uFFFD", U'\uFFFD'},
    };
    for (const Case& c : cases) {
        const auto r = cp1251::fromUtf8(c.utf8);
        EXPECT_FALSE(r.ok()) << c.utf8;
        EXPECT_EQ(r.bad, c.bad) << c.utf8;
    }
    EXPECT_FALSE(cp1251::toByte(U'\u00E9').has_value());
    EXPECT_FALSE(cp1251::toByte(U'\u0099').has_value());
}

TEST(Cp1251, InvalidUtf8ReportsReplacementCharacter)
{
    const char* cases[] = {
        "\xFF",             // never a UTF-8 byte
        "ab\x80",           // continuation without a lead
        "\xD0",             // truncated at the end
        "\xD0x",            // lead followed by a non-continuation
        "\xC0\xAF",         // overlong '/'
        "\xE0\x80\xAF",     // overlong, three bytes
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
    };
    for (const char* s : cases) {
        const auto r = cp1251::fromUtf8(s);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.bad, U'\uFFFD');
    }
}

} // namespace
