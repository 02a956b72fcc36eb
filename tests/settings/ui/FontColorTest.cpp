#include "settings/ui/FontColor.h"

#include "tests/support/SystemFonts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zor::settings {
namespace {

// A palette where every role has its own colour, so a wrong role shows.
QPalette distinctPalette()
{
    QPalette p;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        p.setColor(static_cast<QPalette::ColorRole>(role), QColor(10 + role, 100 + role, 200 - role));
    }
    return p;
}

TEST(ToQColor, ResolvesPlainSystemNoneAndDefault)
{
    const QPalette pal = distinctPalette();
    struct Case {
        const char* name;
        std::uint32_t value;
        QPalette::ColorRole fallback;
        QColor expected;
    };
    const Case cases[] = {
        {"plain 00BBGGRR", 0x00FF8040u, QPalette::Base, QColor(0x40, 0x80, 0xFF)},
        {"plain black", 0x00000000u, QPalette::Base, QColor(0, 0, 0)},
        {"top byte carries no colour", 0x02FF8040u, QPalette::Base, QColor(0x40, 0x80, 0xFF)},
        {"scroll bar", 0x80000000u, QPalette::Base, pal.color(QPalette::Button)},
        {"window", 0x80000005u, QPalette::Text, pal.color(QPalette::Base)},
        {"window text", 0x80000008u, QPalette::Base, pal.color(QPalette::Text)},
        {"grey text", 0x80000011u, QPalette::Base, pal.color(QPalette::PlaceholderText)},
        {"button highlight (the default background)", 0x80000014u, QPalette::Base, pal.color(QPalette::Light)},
        {"info background", 0x80000018u, QPalette::Base, pal.color(QPalette::ToolTipBase)},
        {"hot light", 0x8000001Au, QPalette::Base, pal.color(QPalette::Link)},
        {"menu bar, the last index", 0x8000001Eu, QPalette::Text, pal.color(QPalette::Window)},
        {"unused index 25", 0x80000019u, QPalette::Base, pal.color(QPalette::Base)},
        {"index past the table", 0x8000001Fu, QPalette::Text, pal.color(QPalette::Text)},
        {"negative, not a known element", 0xFFFFFFFFu, QPalette::Base, pal.color(QPalette::Base)},
        {"clNone", 0x1FFFFFFFu, QPalette::Base, pal.color(QPalette::Base)},
        {"clDefault", 0x20000000u, QPalette::Text, pal.color(QPalette::Text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toQColor(static_cast<std::int32_t>(c.value), pal, c.fallback), c.expected);
    }
}

TEST(FromQColor, GivesRedInTheLowestByte)
{
    EXPECT_EQ(fromQColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
    EXPECT_EQ(fromQColor(QColor(Qt::white)), clWhite);
    // Colours of other models come out as their RGB.
    EXPECT_EQ(fromQColor(QColor::fromHsv(0, 255, 255)), clRed);
    const QPalette pal;
    EXPECT_EQ(fromQColor(toQColor(0x00123456, pal, QPalette::Base)), 0x00123456);
}

TEST(ToQFont, CarriesFaceSizeAndStyles)
{
    WorkingFont w;
    w.name = "Liberation Serif";
    w.size = 13;
    w.bold = true;
    w.strikeOut = true;
    const QFont f = toQFont(w);
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(f.pointSize(), 13);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_FALSE(f.underline());
    EXPECT_TRUE(f.strikeOut());

    w.bold = false;
    w.italic = true;
    w.underline = true;
    w.strikeOut = false;
    const QFont g = toQFont(w);
    EXPECT_FALSE(g.bold());
    EXPECT_TRUE(g.italic());
    EXPECT_TRUE(g.underline());
    EXPECT_FALSE(g.strikeOut());
}

TEST(ToQFont, SizeOfZeroOrLessKeepsQtsDefault)
{
    const int defaultSize = QFont().pointSize();
    for (const std::int32_t size : {0, -12, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(size);
        WorkingFont w;
        w.size = size;
        EXPECT_EQ(toQFont(w).pointSize(), defaultSize);
    }
}

TEST(FromQFont, TakesStylesColourAndCutsTheName)
{
    // 40 Cyrillic letters: the cut counts characters, not UTF-8 bytes.
    const QString longName = QString(40, QChar(0x0416));
    QFont f(longName, 17);
    f.setItalic(true);
    f.setUnderline(true);
    const WorkingFont w = fromQFont(f, 0x00FF8040);
    EXPECT_EQ(QString::fromStdString(w.name), QString(31, QChar(0x0416)));
    EXPECT_EQ(w.size, 17);
    EXPECT_EQ(w.color, 0x00FF8040);
    EXPECT_FALSE(w.bold);
    EXPECT_TRUE(w.italic);
    EXPECT_TRUE(w.underline);
    EXPECT_FALSE(w.strikeOut);

    // Bold is any weight heavier than normal.
    f.setWeight(QFont::Normal);
    EXPECT_FALSE(fromQFont(f, 0).bold);
    f.setWeight(QFont::Medium);
    EXPECT_TRUE(fromQFont(f, 0).bold);

    // A font given in pixels still yields a size in points, the matched font's.
    if (!testing::systemListsFonts())
        GTEST_SKIP() << "pixels to points: " << testing::NoFontsReason;
    QFont px(QStringLiteral("Liberation Sans"));
    px.setPixelSize(16);
    EXPECT_GT(fromQFont(px, 0).size, 0);
}

TEST(FromQFont, RoundTripsAWorkingFont)
{
    WorkingFont w;
    w.name = "DejaVu Sans";
    w.size = 11;
    w.color = 0x00336699;
    w.bold = true;
    w.italic = true;
    w.underline = false;
    w.strikeOut = true;
    EXPECT_EQ(fromQFont(toQFont(w), w.color), w);
}

} // namespace
} // namespace zor::settings
