#pragma once

#include <QIcon>
#include <QPixmap>

namespace zor {

// The program's icon, a morning star over the rising sun, drawn from its SVG
// at the sizes trays and windows use.
QIcon appIcon();

// The icon drawn at size × size pixels; all transparent if the drawing is
// missing from the program.
QPixmap appIconPixmap(int size);

} // namespace zor
