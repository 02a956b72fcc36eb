#include "app/AppIcon.h"

#include "app/icon/IconSizes.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <map>

namespace zor {

namespace {

// The icon rendered from its SVG when the program was built (app/icon), at
// every size of IconSizes.
const QString IconImages = QStringLiteral(":/zoryanka/zoryanka-icon.argb");

quint32 wordAt(const QByteArray& data, qsizetype at)
{
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<unsigned char>(data[at + i]);
    return word;
}

// The built-in images by size; none when the resource is missing or cut short.
std::map<int, QImage> renderedImages()
{
    std::map<int, QImage> images;
    QFile file(IconImages);
    if (!file.open(QIODevice::ReadOnly))
        return images;
    const QByteArray data = file.readAll();
    for (qsizetype at = 0; at + 4 <= data.size();) {
        const int size = static_cast<int>(wordAt(data, at));
        at += 4;
        if (size <= 0 || size > 1024 || at + qsizetype{size} * size * 4 > data.size())
            break;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size; ++x, at += 4)
                line[x] = wordAt(data, at);
        }
        images.emplace(size, image);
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
