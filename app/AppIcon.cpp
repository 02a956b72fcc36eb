#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace zor {

namespace {

QPixmap drawStar(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = size / 2.0;
    const double outer = size * 0.48;
    const double inner = size * 0.2;
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = M_PI / 8.0 * i - M_PI / 2.0;
        const QPointF pt(c + r * std::cos(a), c + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(150, 60, 0), size / 32.0));
    p.setBrush(QColor(255, 170, 30));
    p.drawPath(star);
    p.setBrush(QColor(255, 235, 150));
    p.drawEllipse(QPointF(c, c), size * 0.14, size * 0.14);
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(drawStar(size));
    return icon;
}

} // namespace zor
