#include "app/AppIcon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zor {

namespace {

// The drawing built into the program; the same file is installed into the
// desktop's icon theme for the menu entry.
const QString IconResource = QStringLiteral(":/zoryanka/zoryanka.svg");

} // namespace

QPixmap appIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(IconResource);
    if (renderer.isValid()) {
        QPainter p(&pixmap);
        renderer.render(&p);
    }
    return pixmap;
}

QIcon appIcon()
{
    // Rendered ahead at the sizes trays and title bars ask for, so that no
    // image plug-in is needed to show it.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(appIconPixmap(size));
    return icon;
}

} // namespace zor
