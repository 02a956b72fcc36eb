#pragma once
// What a write over a file's own content did to it, on every system; each
// system's overwriteContent (platform/linux and platform/windows,
// InPlaceJournal.h) says it.

namespace zor {

enum class Overwrite {
    Done,      // the file holds the bytes, on the disk
    Untouched, // failed before any byte of the file changed (no disk space among the causes)
    Partial,   // failed midway: the file holds neither content whole
};

} // namespace zor
