#include "app/AppIcon.h"

#include <QImage>
#include <QResource>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace zor;

namespace {

// The icon is rendered from its SVG at every size the tray and the
// title bars ask for: the rounded corners stay clear, the sky fills the
// middle, and the star at the top is the brightest thing in it.
TEST(AppIcon, DrawnFromItsSvgAtEverySize)
{
    const QIcon icon = appIcon();
    for (int size : {16, 22, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
        const QColor star = image.pixelColor(size / 2, size * 19 / 64);
        const QColor sky = image.pixelColor(size / 8, size / 4);
        EXPECT_GT(star.lightness(), 200);
        EXPECT_LT(sky.lightness(), 120);
    }
}

// Sizes rendered at build and sizes between or beyond them: the size asked
// for, clear corners, the drawing in the middle.
TEST(AppIcon, PixmapHasTheSizeAskedFor)
{
    for (int size : {48, 40, 20, 256}) {
        SCOPED_TRACE(size);
        const QImage image = appIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_FALSE(image.allGray());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
    }
}

// The built-in sizes are the stored bytes themselves where the machine's
// pixel order is theirs: no copy of them is kept for the whole run.
TEST(AppIcon, BuiltInSizesAreNotCopied)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the images are converted on this machine";
    const QResource stored(QStringLiteral(":/zoryanka/zoryanka-icon.argb"));
    ASSERT_TRUE(stored.isValid());
    const auto from = reinterpret_cast<quintptr>(stored.data());
    const auto to = from + static_cast<quintptr>(stored.size());
    const QIcon icon = appIcon();
    for (int size : {16, 32, 128}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        const auto bits = reinterpret_cast<quintptr>(image.constBits());
        EXPECT_GE(bits, from);
        EXPECT_LE(bits + static_cast<quintptr>(image.sizeInBytes()), to);
    }
}

} // namespace
