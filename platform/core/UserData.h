#pragma once
// The folder of the files the program writes itself: the alarms (Bud.dat),
// the note (Zam) and the Birthdays.txt that the birthday search reads.
// Decided once at start-up: the program's own folder when the user may write
// to it; otherwise (a program installed for the whole system) a folder of the
// user's own, seeded from the samples shipped beside the executable. The text
// collections are read from the program's folder either way.

#include <array>
#include <filesystem>

namespace zor {

// The shipped samples that a new user data folder gets a copy of.
inline constexpr std::array<const char*, 2> SeededSamples{"Dates.txt", "Birthdays.txt"};

// Each system's platform library defines these two.
// The per-user folder for a program whose own folder is not writable
// ($XDG_DATA_HOME/zoryanka on Linux, ~/.local/share/zoryanka without it).
std::filesystem::path perUserDataDir();
// Whether the user may create files in the folder; false when it is missing.
bool canWriteFolder(const std::filesystem::path& dir);

// The decision. A writable programDir is the answer, and nothing is touched.
// Otherwise perUserDir is created when missing, and each seeded sample in
// programDir that has no file (or link, even a broken one) of its name there
// is copied in; nothing already there is replaced. When perUserDir cannot be
// made a folder, programDir is the answer after all (saves then fail with
// the usual error).
std::filesystem::path chooseUserDataDir(const std::filesystem::path& programDir, bool programDirWritable,
                                        const std::filesystem::path& perUserDir);

// The decision for this process: programDir is the executable's folder.
inline std::filesystem::path userDataDir(const std::filesystem::path& programDir)
{
    return chooseUserDataDir(programDir, canWriteFolder(programDir), perUserDataDir());
}

} // namespace zor
