#pragma once
// How much one event file may hold. No real event file comes near these
// limits; a file beyond them (a log, a disk image listed by mistake) is not
// read, so that it can neither fill the memory nor hold up the program. The
// scans pass such a file over and note it, for the main window to tell.

#include "platform/core/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zor::events {

inline constexpr std::uint64_t MaxEventFileBytes = MaxReadBytes; // 64 MB
inline constexpr std::size_t MaxEventFileLines = 500'000;

// The limits as the messages name them (UTF-8).
inline constexpr const char* EventFileLimitsText = "больше 64 МБ или 500 000 строк";

// The number of lines that splitTextLines makes of the bytes, without making them.
std::size_t countTextLines(const std::string& bytes);

// The scans note here each file they passed over for its size; the re-read
// takes them once it has scanned every file. Paths as listed.
void noteTooLargeFile(const std::string& path);
std::vector<std::string> takeTooLargeFiles();

} // namespace zor::events
