// The pane writer: lines in runs of colours, into an empty pane and after
// what a pane shows, each line one block in its own colour.

#include "app/PaneWriter.h"
#include "platform/core/Cp1251.h"

#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace zor;

namespace {

struct Line {
    QString text;
    std::int32_t color; // 00BBGGRR
};

QColor qcolor(std::int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void expectLines(const QTextEdit& pane, const std::vector<Line>& expected)
{
    ASSERT_EQ(pane.document()->blockCount(), static_cast<int>(expected.size()));
    QTextBlock b = pane.document()->begin();
    for (const Line& l : expected) {
        EXPECT_EQ(b.text(), l.text);
        for (auto it = b.begin(); !it.atEnd(); ++it) // every fragment of the line
            EXPECT_EQ(it.fragment().charFormat().foreground().color(), qcolor(l.color)) << l.text.toStdString();
        b = b.next();
    }
}

TEST(PaneWriterTest, EachLineIsABlockInItsColourWhateverTheRuns)
{
    const std::int32_t red = 255, green = 0x8000, blue = 0xFF0000;
    const std::vector<std::vector<Line>> cases = {
        {{QStringLiteral("Сегодня  одно"), red}},
        {{QStringLiteral("Сегодня  а"), red},
         {QStringLiteral("Завтра  б"), green},
         {QStringLiteral("Через 3 дня  в"), green}},
        {{QStringLiteral("Завтра  а"), green},
         {QStringLiteral("Сегодня  б"), red},
         {QStringLiteral("Через 2 дня  в"), green},
         {QStringLiteral("Через 2 дня  г"), green},
         {QStringLiteral("С  д"), blue},
         {QStringLiteral("Сегодня  е"), red}},
        {{QStringLiteral("Сегодня  а"), red},
         {QStringLiteral("Сегодня  б"), red},
         {QStringLiteral("Завтра  в"), green}},
    };
    for (const bool before : {false, true}) {
        for (const auto& lines : cases) {
            SCOPED_TRACE(lines.size());
            QTextEdit pane;
            std::vector<Line> expected;
            if (before) {
                // What a pane already shows stays, the lines come after it.
                QTextCharFormat f;
                f.setForeground(qcolor(blue));
                QTextCursor(pane.document()).insertText(QStringLiteral("было"), f);
                expected.push_back({QStringLiteral("было"), blue});
            }
            {
                PaneWriter writer(pane);
                for (const Line& l : lines)
                    writer.appendLine(cp1251::fromUtf8(l.text.toStdString()).bytes, l.color);
                writer.finish();
            }
            expected.insert(expected.end(), lines.begin(), lines.end());
            expectLines(pane, expected);
        }
    }
}

TEST(PaneWriterTest, NoLinesLeaveThePaneAsItWas)
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("прежнее"));
    {
        PaneWriter writer(pane);
        writer.finish();
    }
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("прежнее"));
}

TEST(PaneWriterTest, LinesGatheredReachThePaneWhenThePrintStopsEarly)
{
    QTextEdit pane;
    try {
        PaneWriter writer(pane);
        writer.appendLine(cp1251::fromUtf8("Завтра  а").bytes, 0);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Завтра  а"));
}

} // namespace
