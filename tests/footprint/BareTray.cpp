// Nothing but an icon in the notification area with a menu to quit, or a
// window when there is no notification area: what any Qt Widgets tray
// program costs before it does anything. With --panes it also makes, and
// keeps hidden, a main window holding two read-only text panes, the least a
// tray program with such a window costs.
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool panes = argc > 1 && std::strcmp(argv[1], "--panes") == 0;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    const QIcon icon(pixmap);
    QWidget window;
    std::unique_ptr<QMainWindow> mainWindow;
    if (panes) {
        mainWindow = std::make_unique<QMainWindow>();
        auto* splitter = new QSplitter(Qt::Vertical, mainWindow.get());
        for (int i = 0; i < 2; ++i) {
            auto* pane = new QTextEdit(splitter);
            pane->setReadOnly(true);
        }
        mainWindow->setCentralWidget(splitter);
        mainWindow->resize(408, 454);
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Выход"), &app, &QApplication::quit);
    QSystemTrayIcon tray(icon);
    tray.setContextMenu(&menu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray.show();
    else if (mainWindow)
        mainWindow->show();
    else
        window.show();
    return QApplication::exec();
}
