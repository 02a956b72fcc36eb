#pragma once
// The two scans: each reads one event file and hands every event that falls
// between today and today plus the look-ahead to AddStruct as a finished line.
// A date already past this year is taken in the next one, and a date that the
// year in which it would be taken does not have (29 February) in the next
// year that has it. A file that cannot be read contributes nothing; a line
// that cannot be read is passed over and counted (SkippedLines.h). A file
// over the limits of EventFileLimits.h adds nothing and is noted there (once
// per scan). Texts are in the carried form (platform/core/Utf8Form.h):
// Windows-1251 bytes, a character that code page lacks carried after byte 0A.
// Each scan is made as a FileScan, to run in steps; the functions run it at once.

#include "events/core/FileScan.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zor::events {

// Date-event file; a relative path opens against the current directory.
FileScan dateScan(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path);
void ScanDates(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path);

// Birthday file; the data folder is made the current directory first.
// noImen leaves name days out.
FileScan birthScan(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path,
                   const std::filesystem::path& dataDir, bool noImen);
void ScanBirth(std::chrono::year_month_day today, std::int32_t lookAheadDays, const std::string& path,
               const std::filesystem::path& dataDir, bool noImen);

} // namespace zor::events
