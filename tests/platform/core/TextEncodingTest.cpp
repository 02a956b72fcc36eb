#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace zor;

namespace {

std::string cp1251Of(std::string_view utf8Text)
{
    const cp1251::EncodeResult r = cp1251::fromUtf8(utf8Text);
    EXPECT_TRUE(r.ok());
    return r.bytes;
}

TEST(TextEncoding, DetectsEachKindOfFile)
{
    const std::string bom(utf8Bom);
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding expected;
    };
    const Case cases[] = {
        {"empty", "", TextEncoding::Cp1251},
        {"ASCII only", " 08.03 Day\r\n 09.03 Other\n", TextEncoding::Cp1251},
        {"UTF-8 Cyrillic", " 08.03 Сегодня праздник\n", TextEncoding::Utf8},
        {"UTF-8 with an emoji", "Торт \xF0\x9F\x8E\x82\n", TextEncoding::Utf8},
        {"Windows-1251 Cyrillic", cp1251Of(" 08.03 Сегодня праздник\r\n"), TextEncoding::Cp1251},
        {"Windows-1251 floating date", cp1251Of("Вс08.08 Праздник\r\n"), TextEncoding::Cp1251},
        {"mark then UTF-8", bom + "Сегодня\n", TextEncoding::Utf8WithBom},
        {"mark then ASCII", bom + "plain\n", TextEncoding::Utf8WithBom},
        {"mark alone", bom, TextEncoding::Utf8WithBom},
        {"mark then Windows-1251", bom + cp1251Of("Сегодня\r\n"), TextEncoding::Cp1251AfterBom},
        {"UTF-8 cut inside a letter", std::string("Сегодн\xD1"), TextEncoding::Cp1251},
        {"UTF-8 then one Windows-1251 letter", "Сегодня " + cp1251Of("я"), TextEncoding::Cp1251},
        // A capital letter followed by a quotation mark or a dash is, byte for
        // byte, a valid UTF-8 Cyrillic letter: such a short odd text is taken
        // as UTF-8. Real Russian text has lower-case letters (E0-FF), which
        // never continue a sequence, so it is never mistaken.
        {"Windows-1251 capital and quote", cp1251Of("Р“"), TextEncoding::Utf8},
        {"Windows-1251 word with the same pair", cp1251Of("Р“ала”"), TextEncoding::Cp1251},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectTextEncoding(c.bytes), c.expected) << c.what;
    EXPECT_EQ(cp1251::toUtf8(cp1251Of("Р“")), "Р“");
    EXPECT_TRUE(isValidUtf8(cp1251Of("Р“"))) << "the pair reads as «Г» in UTF-8";
}

TEST(TextEncoding, RejectsEveryMalformedSequence)
{
    const char* bad[] = {
        "\x80",             // continuation alone
        "\xC0\xAF",         // overlong '/'
        "\xC1\xBF",         // overlong
        "\xE0\x80\xAF",     // overlong three bytes
        "\xED\xA0\x80",     // surrogate
        "\xF0\x80\x80\xAF", // overlong four bytes
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // no such lead
        "\xE2\x82",         // cut short
        "abcdefgh\xE2\x82", // cut short after an ASCII run
        "\xFF",
    };
    for (const char* b : bad)
        EXPECT_FALSE(isValidUtf8(b)) << testing::PrintToString(std::string(b));
    const char* good[] = {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                          "\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "abcdefghij\xD0\x9F"};
    for (const char* g : good)
        EXPECT_TRUE(isValidUtf8(g)) << testing::PrintToString(std::string(g));
}

// The fast check agrees with the character-by-character decoder on any bytes.
TEST(TextEncoding, AgreesWithTheDecoderOnRandomBytes)
{
    std::mt19937 random(20261225);
    // Bytes drawn mostly from ASCII, continuation and lead ranges, so that
    // both valid and nearly valid sequences come up often.
    const unsigned char pool[] = {'a', ' ', '\n', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                  0xD0, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof pool - 1);
    std::uniform_int_distribution<int> length(0, 24);
    int valid = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string s;
        for (int n = length(random); n > 0; --n)
            s += static_cast<char>(pool[pick(random)]);
        const bool expected = utf8::valid(s);
        valid += expected;
        ASSERT_EQ(isValidUtf8(s), expected) << testing::PrintToString(s);
    }
    EXPECT_GT(valid, 1000) << "the sample should hold valid texts too";
}

} // namespace
