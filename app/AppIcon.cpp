#include "app/AppIcon.h"

#include "app/icon/IconSizes.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>

#include <map>

namespace zor {

namespace {

// The icon rendered from its SVG when the program was built (app/icon), at
// every size of IconSizes.
const QString IconImages = QStringLiteral(":/zoryanka/zoryanka-icon.argb");

quint32 wordAt(const uchar* data)
{
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | data[i];
    return word;
}

// One image of size by size pixels, each a little-endian word. Where those
// words are this machine's own pixels, the image is the stored bytes
// themselves, read-only: no copy of it is kept while the program runs.
QImage imageAt(const uchar* pixels, int size)
{
    constexpr auto Format = QImage::Format_ARGB32_Premultiplied;
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && reinterpret_cast<quintptr>(pixels) % alignof(QRgb) == 0)
        return QImage(pixels, size, size, qsizetype{size} * 4, Format);
    QImage image(size, size, Format);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x, pixels += 4)
            line[x] = wordAt(pixels);
    }
    return image;
}

// The built-in images by size; none when the resource is missing, stored
// compressed or cut short.
std::map<int, QImage> renderedImages()
{
    std::map<int, QImage> images;
    const QResource resource(IconImages);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return images;
    const uchar* data = resource.data();
    const qsizetype total = resource.size();
    for (qsizetype at = 0; at + 4 <= total;) {
        const int size = static_cast<int>(wordAt(data + at));
        at += 4;
        if (size <= 0 || size > 1024 || at + qsizetype{size} * size * 4 > total)
            break;
        images.emplace(size, imageAt(data + at, size));
        at += qsizetype{size} * size * 4;
    }
    return images;
}

const std::map<int, QImage>& images()
{
    static const std::map<int, QImage> rendered = renderedImages();
    return rendered;
}

} // namespace

QPixmap appIconPixmap(int size)
{
    const std::map<int, QImage>& all = images();
    if (all.empty()) {
        QPixmap blank(size, size);
        blank.fill(Qt::transparent);
        return blank;
    }
    // The size itself, or the next larger (the largest at most) made smaller.
    auto it = all.lower_bound(size);
    if (it == all.end())
        it = std::prev(it);
    if (it->first == size)
        return QPixmap::fromImage(it->second);
    return QPixmap::fromImage(it->second.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QIcon appIcon()
{
    // Every built-in size, so that no image plug-in is needed to show it.
    QIcon icon;
    for (int size : IconSizes)
        icon.addPixmap(appIconPixmap(size));
    return icon;
}

} // namespace zor
