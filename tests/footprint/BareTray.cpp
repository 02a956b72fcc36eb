// Nothing but an icon in the notification area with a menu to quit, or a
// window when there is no notification area: what any Qt Widgets tray
// program costs before it does anything.
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    const QIcon icon(pixmap);
    QWidget window;
    QMenu menu;
    menu.addAction(QStringLiteral("Выход"), &app, &QApplication::quit);
    QSystemTrayIcon tray(icon);
    tray.setContextMenu(&menu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray.show();
    else
        window.show();
    return QApplication::exec();
}
