#include "widgets/WindowFrame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zor {

void setFixedDialogFrame(QWidget& window, QSize clientSize)
{
    // Customised hints name every part of the frame that is wanted, so the
    // platform adds no minimise or maximise button of its own.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The same least and greatest size: the window manager is told that the
    // window cannot be resized, and the layout cannot grow it either.
    window.setFixedSize(clientSize);
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->setSizeGripEnabled(false);
}

void centreOnDesktop(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace zor
