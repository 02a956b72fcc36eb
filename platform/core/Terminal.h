#pragma once
// Whether a standard stream goes to a terminal, for a command that colours
// its output only there. Each system's platform library defines it.

namespace zor {

enum class StandardStream { Output, Error };

bool isTerminal(StandardStream stream);

} // namespace zor
