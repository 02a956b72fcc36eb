#pragma once

#include <QIcon>

namespace zor {

// The program's icon: a dawn star, drawn at run time.
QIcon appIcon();

} // namespace zor
