// The pane writer: each line the event list prints goes into the pane's
// lines in the screen colour of its colour value, after what they hold.

#include "app/PaneWriter.h"
#include "platform/core/Cp1251.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace zor;

namespace {

struct Line {
    QString text;
    std::int32_t color; // a stored colour value
    QColor shown;
};

TEST(PaneWriterTest, EachLineKeepsItsTextAndColourWhateverTheRuns)
{
    QPalette palette;
    palette.setColor(QPalette::Text, QColor(10, 20, 30));
    palette.setColor(QPalette::Highlight, QColor(40, 50, 60));
    const std::int32_t red = 255, green = 0x8000, blue = 0xFF0000;
    const std::int32_t windowText = static_cast<std::int32_t>(0x80000008u); // clWindowText
    const std::int32_t highlight = static_cast<std::int32_t>(0x8000000Du);  // clHighlight
    const std::vector<std::vector<Line>> cases = {
        {{QStringLiteral("Сегодня  одно"), red, QColor(255, 0, 0)}},
        {{QStringLiteral("Сегодня  а"), red, QColor(255, 0, 0)},
         {QStringLiteral("Завтра  б"), green, QColor(0, 128, 0)},
         {QStringLiteral("Через 3 дня  в"), green, QColor(0, 128, 0)}},
        {{QStringLiteral("Завтра  а"), green, QColor(0, 128, 0)},
         {QStringLiteral("Сегодня  б"), red, QColor(255, 0, 0)},
         {QStringLiteral("Через 2 дня  в"), windowText, QColor(10, 20, 30)},
         {QStringLiteral("Через 2 дня  г"), highlight, QColor(40, 50, 60)},
         {QStringLiteral("С  д"), blue, QColor(0, 0, 255)},
         {QStringLiteral(""), blue, QColor(0, 0, 255)},
         {QStringLiteral("Сегодня  е"), red, QColor(255, 0, 0)}},
    };
    for (const bool before : {false, true}) {
        for (const auto& lines : cases) {
            SCOPED_TRACE(lines.size());
            PaneText pane;
            std::vector<std::pair<QString, QRgb>> expected;
            if (before) {
                // What the lines hold already stays, the new ones come after.
                pane.append(cp1251::fromUtf8("было").bytes, QColor(1, 2, 3).rgb());
                expected.emplace_back(QStringLiteral("было"), QColor(1, 2, 3).rgb());
            }
            PaneWriter writer(pane, palette);
            for (const Line& l : lines) {
                writer.appendLine(cp1251::fromUtf8(l.text.toStdString()).bytes, l.color);
                expected.emplace_back(l.text, l.shown.rgb());
            }
            ASSERT_EQ(pane.lineCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < pane.lineCount(); ++i) {
                EXPECT_EQ(pane.lineText(i), expected[static_cast<std::size_t>(i)].first) << i;
                EXPECT_EQ(QColor(pane.lineColor(i)), QColor(expected[static_cast<std::size_t>(i)].second)) << i;
            }
            QStringList all;
            for (const auto& e : expected)
                all << e.first;
            EXPECT_EQ(pane.toPlainText(), all.join(QLatin1Char('\n')));
        }
    }
}

TEST(PaneWriterTest, BytesThatAreMarkupOrBreaksElsewhereStayLiteral)
{
    PaneText pane;
    PaneWriter writer(pane, QPalette());
    const std::string line = cp1251::fromUtf8("Через 3 дня  <b>&amp;</b>\t№").bytes;
    writer.appendLine(line, 0);
    ASSERT_EQ(pane.lineCount(), 1);
    EXPECT_EQ(pane.lineBytes(0), line);
    EXPECT_EQ(pane.lineText(0), QStringLiteral("Через 3 дня  <b>&amp;</b>\t№"));
}

} // namespace
