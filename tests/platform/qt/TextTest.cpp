#include "platform/qt/Text.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// A path crosses into Qt's file names and back unchanged: no cleaning of
// separators or dots (a link's text goes through as a path too), and the
// same UTF-8 either way.
TEST(PathText, CrossesToQtAndBackAsItStands)
{
    const auto fromUtf8 = [](const char* bytes) {
        return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(bytes)));
    };
    const auto utf8Of = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const struct {
        const char* bytes;
        QString text;
    } cases[] = {
        {"/tmp/\xD0\x91\xD1\x83\xD0\xB4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA.wav",
         QStringLiteral("/tmp/Будильник.wav")},
        {"https://host//a/./b?c=1", QStringLiteral("https://host//a/./b?c=1")},
        {"notes/../Zam.txt", QStringLiteral("notes/../Zam.txt")},
        {"", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromPath(fromUtf8(c.bytes)), c.text) << c.bytes;
        EXPECT_EQ(utf8Of(toPath(c.text)), c.bytes) << c.bytes;
    }
}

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

// For a UTF-8 file every character is kept: the ones Windows-1251 lacks
// travel carried and come back as they were; only a lone surrogate is
// refused. The plain codec never reads a carried character.
TEST(Cp1251Text, AUtf8FilesTextCarriesWhatWindows1251Lacks)
{
    const struct {
        const char* name;
        QString text;
        std::string bytes;
    } cases[] = {
        {"Cyrillic", QStringLiteral("Привет ё"), "\xCF\xF0\xE8\xE2\xE5\xF2 \xB8"},
        {"outside the BMP", QStringLiteral("ок 😀"), "\xEE\xEA \n\xF0\x9F\x98\x80"},
        {"CJK and Greek", QStringLiteral("中Ω"), "\n\xE4\xB8\xAD\n\xCE\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCp1251(c.text, nullptr, true), c.bytes);
        EXPECT_EQ(fromEventBytes(c.bytes), c.text);
    }
    EXPECT_EQ(fromCp1251("\n\xCE\xA9"), QStringLiteral("\nО©"));
    EXPECT_EQ(fromEventBytes("a\nb"), QStringLiteral("a\nb"));
    QString bad;
    EXPECT_EQ(toCp1251(QStringLiteral("ок ") + QChar(0xD83D), &bad, true), std::nullopt);
    EXPECT_EQ(bad, QString(QChar(0xD83D)));
}

} // namespace
} // namespace zor
