#pragma once
// Where the user's files live on Windows: beside the executable, where they
// always were, when this user may write there (a user who replaces an older
// version keeps Bud.dat, Zam and the event files in place); otherwise in
// %APPDATA%\Zoryanka, which chooseUserDataDir fills with copies of what
// stands beside the executable, never replacing a file.

#include <filesystem>

namespace zor {

// The roaming application data folder: %APPDATA%, or the shell's own answer.
std::filesystem::path roamingAppData();

// The decision, for programDir (the executable's folder) and appData.
std::filesystem::path chooseDataFolder(const std::filesystem::path& programDir, const std::filesystem::path& appData);

} // namespace zor
