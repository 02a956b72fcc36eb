#pragma once

#include <QIcon>
#include <QPixmap>

namespace zor {

// The program's icon, a morning star over the rising sun, as rendered from
// its SVG when the program was built, at the sizes trays and windows use.
QIcon appIcon();

// The icon at size × size pixels (a size not rendered at build is scaled from
// the next larger); all transparent if the images are missing from the program.
QPixmap appIconPixmap(int size);

} // namespace zor
