#include "platform/qt/Text.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(Cp1251Text, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = fromCp1251(all);
    EXPECT_EQ(text.size(), 256);
    QString bad = QStringLiteral("untouched");
    const std::optional<std::string> back = toCp1251(text, &bad);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    EXPECT_EQ(bad, QStringLiteral("untouched"));
}

TEST(Cp1251Text, KnownCharactersMapToTheirBytes)
{
    const std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xE6 \xB9\x31 \x88";
    const QString text = QStringLiteral("Привет Ёж №1 €");
    EXPECT_EQ(fromCp1251(bytes), text);
    EXPECT_EQ(toCp1251(text), bytes);
}

TEST(Cp1251Text, RefusesACharacterWithoutAByteAndNamesIt)
{
    struct Case {
        const char* name;
        QString text;
        QString bad;
    };
    const Case cases[] = {
        {"CJK", QStringLiteral("abc 中 d"), QStringLiteral("中")},
        {"first of two", QStringLiteral("Ω и ψ"), QStringLiteral("Ω")},
        {"outside the BMP", QStringLiteral("ок 😀"), QStringLiteral("😀")},
        {"lone surrogate", QStringLiteral("ок ") + QChar(0xD83D) + QStringLiteral("x"), QString(QChar(0xD83D))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString bad;
        EXPECT_EQ(toCp1251(c.text, &bad), std::nullopt);
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(toCp1251(c.text), std::nullopt); // without a place for the character too
    }
    EXPECT_EQ(cannotEncodeMessage(QStringLiteral("中")),
              QStringLiteral("Символ «中» нельзя сохранить в кодировке Windows-1251"));
}

} // namespace
} // namespace zor
