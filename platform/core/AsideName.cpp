#include "platform/core/AsideName.h"

namespace zor {

namespace fs = std::filesystem;

namespace {

// Enough for any folder a user keeps; past it something else is wrong.
constexpr int MostNames = 999;

} // namespace

std::optional<fs::path> moveToNameAside(const fs::path& file, const std::string& suffix,
                                        const std::function<AsideMove(const fs::path& to)>& move)
{
    for (int n = 1; n <= MostNames; ++n) {
        fs::path to = file;
        to += n == 1 ? suffix : suffix + '.' + std::to_string(n);
        switch (move(to)) {
        case AsideMove::Moved: return to;
        case AsideMove::NameTaken: continue;
        case AsideMove::Failed: return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zor
