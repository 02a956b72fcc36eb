#pragma once
// The user's configuration folder, where the settings file and the autostart entry live.

#include <filesystem>

namespace zor {

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config (the home from
// $HOME, or from the user database without it).
std::filesystem::path xdgConfigHome();

} // namespace zor
