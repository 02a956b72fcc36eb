#pragma once
// The folder of the files the program writes itself: the alarms (Bud.dat),
// the note (Zam, Zam.N) and the copies of the samples, among them the
// Birthdays.txt that the birthday search reads. Always a folder of the
// user's own, whatever folder the program runs from, so that a new build or
// an install keeps them; the text collections are read from the program's
// folder.

#include <array>
#include <filesystem>
#include <string_view>

namespace zor {

// The shipped samples that the user's folder gets a copy of.
inline constexpr std::array<const char*, 2> SeededSamples{"Dates.txt", "Birthdays.txt"};

// Whether a file of this name beside the executable is one that an earlier
// version kept there and the user's folder takes over: Bud.dat, Zam and the
// numbered Zam.1, Zam.2, ...
bool isCarriedOverFile(std::string_view name);

// Each system's platform library defines these two.
// The user's folder ($XDG_DATA_HOME/zoryanka on Linux, ~/.local/share/zoryanka without it;
// on Windows the executable's folder when this user may write it, else %APPDATA%\Zoryanka).
std::filesystem::path perUserDataDir();
// Whether the user may create files in the folder; false when it is missing.
bool canWriteFolder(const std::filesystem::path& dir);

// The decision: perUserDir, created when missing. Each seeded sample and each
// carried-over file in programDir that has no file (or link, even a broken
// one) of its name in perUserDir is copied in; nothing already there is
// replaced and nothing in programDir is changed. When perUserDir cannot be
// made a folder, programDir is the answer after all (saves then fail with
// the usual error).
std::filesystem::path chooseUserDataDir(const std::filesystem::path& programDir,
                                        const std::filesystem::path& perUserDir);

// The decision for this process: programDir is the executable's folder.
inline std::filesystem::path userDataDir(const std::filesystem::path& programDir)
{
    return chooseUserDataDir(programDir, perUserDataDir());
}

} // namespace zor
