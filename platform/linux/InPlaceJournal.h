#pragma once
// The recovery copies that keep a save written over a file's own content from
// leaving the file torn. The new content goes to a copy in the user's data
// folder first, whole and synced, with the file's device, inode and path and
// a checksum; only then is the file written, and the copy removed once the
// file holds the new content durably. A start after a kill writes the content
// of every whole copy into its file again (finishInterruptedSaves in
// platform/core/TextFile.h); a torn copy is ignored, its file still old.

#include "platform/core/InPlaceWrite.h"
#include "platform/core/RecoveryCopy.h"
#include "platform/linux/Descriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace zor {

class InPlaceJournal {
public:
    // Writes and syncs the copy of bytes for the file that path names and st
    // describes; nothing when it cannot be written whole (no disk space among
    // the causes), and then nothing of it is left.
    static std::optional<InPlaceJournal> record(const std::filesystem::path& path, const struct stat& st,
                                                std::string_view bytes);

    // Removes the copy: its file holds the new content.
    void discard();

private:
    InPlaceJournal(Fd folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

    Fd folder_;
    std::string name_;
};

// Writes bytes over the content of the open file, whose length is oldSize:
// the space for a longer content is taken first, so that a full disk fails
// the write before the file changes.
Overwrite overwriteContent(int fd, std::uint64_t oldSize, std::string_view bytes);

} // namespace zor
