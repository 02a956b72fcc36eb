// Build tool: renders the program's SVG icon at the sizes the program shows
// it at, into one file of raw images that the program builds in, so that the
// program itself needs no SVG library. The file holds, for each size in
// ascending order, the size as a 32-bit little-endian number and then
// size × size pixels, each 32-bit little-endian premultiplied ARGB.
// With a third file, also the icon file of a Windows executable: the same
// sizes and 256 (Explorer's largest), each image a PNG.
//
// Usage: zor_icon_render ICON.svg OUTPUT [ICON.ico]

#include "app/icon/IconSizes.h"

#include <QBuffer>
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

void putHalf(QByteArray& out, quint16 half)
{
    out.append(static_cast<char>(half & 0xFF));
    out.append(static_cast<char>(half >> 8));
}

QImage render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The icon file: its header, one directory entry per image, then the images.
QByteArray iconFile(QSvgRenderer& renderer)
{
    QList<QByteArray> images;
    QList<int> sizes(std::begin(zor::IconSizes), std::end(zor::IconSizes));
    sizes.append(256);
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        render(renderer, size).save(&buffer, "PNG");
        images.append(png);
    }
    QByteArray out;
    putHalf(out, 0); // reserved
    putHalf(out, 1); // an icon, not a cursor
    putHalf(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        out.append(static_cast<char>(size >= 256 ? 0 : size)); // 0 stands for 256
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0');
        putHalf(out, 1);  // colour planes
        putHalf(out, 32); // bits per pixel
        putWord(out, static_cast<quint32>(images[i].size()));
        putWord(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& png : images)
        out.append(png);
    return out;
}

bool writeFile(const char* name, const QByteArray& bytes)
{
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "zor_icon_render: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: zor_icon_render ICON.svg OUTPUT [ICON.ico]\n", stderr);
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
        const QImage image = render(renderer, size);
        putWord(out, static_cast<quint32>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                putWord(out, reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    }
    if (!writeFile(argv[2], out))
        return 1;
    return argc == 4 && !writeFile(argv[3], iconFile(renderer)) ? 1 : 0;
}
