#pragma once
// The lines each scan passed over as unreadable: those the event list window
// marks, up to the first empty line, where the scans stop. The re-read takes
// the counts once it has scanned every file, for the main window to tell.

#include "events/core/FileLists.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zor::events {

struct SkippedLines {
    std::string path; // as listed
    FileList list;    // the list the file was scanned for
    std::size_t count = 0;
    bool operator==(const SkippedLines&) const = default;
};

// A scan notes a file only when it skipped a line of it.
void noteSkippedLines(const std::string& path, FileList list, std::size_t count);

// The notes since the last take, in scan order; a file scanned twice for
// the same list (listed twice) is given once.
std::vector<SkippedLines> takeSkippedLines();

} // namespace zor::events
