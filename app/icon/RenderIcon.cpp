// Build tool: renders the program's SVG icon at the sizes the program shows
// it at, into one file of raw images that the program builds in, so that the
// program itself needs no SVG library. The file holds, for each size in
// ascending order, the size as a 32-bit little-endian number and then
// size × size pixels, each 32-bit little-endian premultiplied ARGB.
//
// Usage: zor_icon_render ICON.svg OUTPUT

#include "app/icon/IconSizes.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

void putWord(QByteArray& out, quint32 word)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((word >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: zor_icon_render ICON.svg OUTPUT\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zor_icon_render: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray out;
    for (int size : zor::IconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        putWord(out, static_cast<quint32>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                putWord(out, reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "zor_icon_render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
