#pragma once
// The names a file moved aside tries in turn (moveAside in TextFile.h):
// "<name><suffix>", then "<name><suffix>.2", "<name><suffix>.3" and on. Each
// system makes the move itself, one that never replaces a file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zor {

// What one move to a name did.
enum class AsideMove {
    Moved,
    NameTaken, // something is there: the next name is tried
    Failed,    // the file cannot be moved at all
};

// Moves file with move to the first of its names aside that is free: where
// it went, or nothing when a move failed or the names ran out.
std::optional<std::filesystem::path>
moveToNameAside(const std::filesystem::path& file, const std::string& suffix,
                const std::function<AsideMove(const std::filesystem::path& to)>& move);

} // namespace zor
