#pragma once
// The sizes the program's icon is rendered at when the program is built:
// those trays, title bars and notices ask for.

namespace zor {

inline constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128};

} // namespace zor
