// The whole-file reads over RegularFileReader, the same on every system.
#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/TextFile.h"

#include <algorithm>

namespace zor {

ReadOutcome readRegularFileUpTo(const std::filesystem::path& path, std::string& bytes, std::uint64_t maxBytes,
                                FileIdentity* identity, bool* cutAtNul)
{
    bytes.clear();
    if (identity)
        *identity = {};
    if (cutAtNul)
        *cutAtNul = false;
    RegularFileReader file(path);
    if (!file.ok())
        return ReadOutcome::Failed;
    if (!cutAtNul && file.size() > maxBytes)
        return ReadOutcome::TooLarge;
    // The stated length is only a first guess: a sparse file states far more
    // than it holds, and a file may grow or shrink meanwhile. The buffer
    // grows with what arrives, never past the cap and one byte more (that
    // byte tells a file over the cap).
    const std::uint64_t limit = maxBytes + 1;
    constexpr std::uint64_t FirstGuessCap = std::uint64_t(1) << 20;
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(std::min({file.size() + 1, FirstGuessCap, limit})));
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) {
                bytes.clear();
                bytes.shrink_to_fit();
                return ReadOutcome::TooLarge;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(filled) * 2, limit)));
        }
        const std::ptrdiff_t n = file.read(bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            bytes.clear();
            return ReadOutcome::Failed;
        }
        if (n == 0)
            break;
        const std::size_t arrived = filled;
        filled += static_cast<std::size_t>(n);
        if (cutAtNul) {
            const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(filled);
            const auto nul = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(arrived), end, '\0');
            if (nul != end) {
                filled = static_cast<std::size_t>(nul - bytes.begin());
                *cutAtNul = true;
                break;
            }
        }
    }
    bytes.resize(filled);
    if (identity)
        *identity = file.identity();
    return ReadOutcome::Read;
}

bool readRegularFile(const std::filesystem::path& path, std::string& bytes, FileIdentity* identity)
{
    return readRegularFileUpTo(path, bytes, MaxReadBytes, identity) == ReadOutcome::Read;
}

std::string readFileBytes(const std::filesystem::path& path)
{
    std::string bytes;
    if (!readRegularFile(path, bytes))
        throw AppError("Cannot open file " + utf8Of(path));
    return bytes;
}

std::vector<std::string> loadTextLines(const std::filesystem::path& path)
{
    return splitTextLines(readFileBytes(path));
}

FileIdentity saveTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return writeFileAtomically(path, joinTextLines(lines));
}

} // namespace zor
