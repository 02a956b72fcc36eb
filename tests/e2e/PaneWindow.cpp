// An event pane as the main window shows it, for the screen reader test: a
// window with a line pane named «События» holding today's line in red and
// tomorrow's in the pane's own colour, with the program's accessibility.
//
//   zor_e2e_pane_window

#include "platform/core/Cp1251.h"
#include "widgets/LinePane.h"
#include "widgets/LinePaneAccessible.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zor::installLinePaneAccessibility();
    zor::LinePane pane;
    pane.setAccessibleName(QStringLiteral("События"));
    zor::PaneText lines;
    lines.append(zor::cp1251::fromUtf8("Сегодня  Ёлка").bytes, QColor(Qt::red).rgb());
    lines.append(zor::cp1251::fromUtf8("Завтра  Концерт").bytes, zor::PaneText::PaneColor);
    pane.append(std::move(lines));
    pane.resize(400, 200);
    pane.show();
    return QApplication::exec();
}
