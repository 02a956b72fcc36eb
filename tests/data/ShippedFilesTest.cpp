// The files shipped beside the executable and the help text: Windows-1251
// text with CR LF, and nothing in them that points at a wrong encoding.

#include "platform/core/Cp1251.h"
#include "text/ui/HelpText.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

const char* const ShippedFiles[] = {
    "Bibl.txt", "ProgAfors.txt", "ProgAnekds.txt", "StudAnekds.txt", "LetchAnekds.txt", "Dates.txt", "Birthdays.txt",
};

std::string readShipped(const char* name)
{
    std::ifstream in(std::filesystem::path(ZOR_DATA_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The characters a Russian text here may hold. A file saved as UTF-8, or in
// another Cyrillic code page, decodes into characters outside this set
// ("Р" followed by "ѓ", "‚" and the like, or box letters), and byte 98 has no
// character in the code page at all.
bool expectedCharacter(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    if ((c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё')
        return true;
    return std::u32string_view(U"\r\n«»—–…№„“”").find(c) != std::u32string_view::npos;
}

TEST(ShippedFiles, AreRussianTextInWindows1251WithCrLf)
{
    for (const char* name : ShippedFiles) {
        SCOPED_TRACE(name);
        const std::string bytes = readShipped(name);
        ASSERT_FALSE(bytes.empty());
        std::size_t lines = 0;
        std::size_t cyrillic = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const char32_t c = zor::cp1251::toUnicode(byte);
            ASSERT_TRUE(expectedCharacter(c)) << "byte " << static_cast<unsigned>(byte) << " at offset " << i;
            if (c >= U'А' && c <= U'я')
                ++cyrillic;
            if (byte == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at offset " << i;
            }
            if (byte == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at offset " << i;
                ++lines;
            }
        }
        EXPECT_TRUE(bytes.ends_with("\r\n")) << "the last line has no line end";
        EXPECT_GT(cyrillic, bytes.size() / 3) << "hardly any Russian letters";
        EXPECT_GE(lines, 10u);
    }
}

TEST(ShippedFiles, CollectionsFillSeveralScreens)
{
    // The viewer shows about a thousand characters at a time.
    for (const char* name : ShippedFiles) {
        const std::string_view n(name);
        if (n == "Dates.txt" || n == "Birthdays.txt")
            continue;
        EXPECT_GT(readShipped(name).size(), 3000u) << name;
    }
}

TEST(HelpText, FortyTwoLinesThatWindows1251Holds)
{
    const QString text = zor::text::helpText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 42);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(line.trimmed().isEmpty());
        EXPECT_EQ(line, line.trimmed()) << "a centred line has no blanks at its ends";
        // Narrow enough for the help window at its interface font.
        EXPECT_LE(line.size(), 50);
        EXPECT_TRUE(zor::cp1251::fromUtf8(line.toStdString()).ok());
    }
    // The file names the user looks for and their folder, the menu that edits them, the
    // layouts of their lines, and the project's own page in place of any address.
    for (const char* needle :
         {"«Dates.txt»", "«Birthdays.txt»", "~/.local/share/zoryanka", "«Разное»", "Зорянка", "репозитории",
          "«Пропущенные будильники»", "«Настройках»", "UTF-8",
          // how a line of each kind of event file is written
          "два пробела", "дд.ММ.гггг", "Пн", "«Вс08.08", "«05.11.1975", "именины"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
    // A line counted from Easter, and that it is this program's own.
    EXPECT_TRUE(text.contains(QString::fromUtf8("«П+49 Троица»")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("остановится")));
    EXPECT_FALSE(text.contains(QLatin1String("http")));
    EXPECT_FALSE(text.contains(QLatin1Char('@')));
}

} // namespace
