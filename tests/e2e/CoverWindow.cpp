// Another program's window for the end-to-end tests on Wayland, where the
// test itself can show none: a plain window with the app_id given, which
// takes the focus when it appears.
//
//   zor_e2e_cover_window APP_ID

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    QLabel window(QStringLiteral("another program's window"));
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.resize(480, 360);
    window.show();
    return QApplication::exec();
}
