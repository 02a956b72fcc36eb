#pragma once
// Bud.dat in the user's data folder: the alarm records back to back, no header,
// no count; a trailing piece shorter than a record is not an alarm.

#include "alarms/core/AlarmRecord.h"
#include "platform/core/TextFile.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace zor::alarms {

// The alarm file of the data folder.
std::filesystem::path alarmFilePath(const std::filesystem::path& dataDir);

// The whole content of Bud.dat into buffer, reusing its storage; empty when
// the file is absent or cannot be read. identity, when given, gets that of
// the file read (an absent one when nothing was).
void readAlarmFile(const std::filesystem::path& dataDir, std::string& buffer, FileIdentity* identity = nullptr);

// The records of a file's bytes, in order; a trailing partial record is dropped.
std::vector<AlarmRecord> decodeAlarms(std::string_view fileBytes);

// The alarms of Bud.dat in file order. A file that is absent or cannot be
// read means no alarms, and is not reported.
std::vector<AlarmRecord> LoadAlarms(const std::filesystem::path& dataDir);

// Replaces Bud.dat atomically with the records in the given order; no records
// give an empty file. Every record is checked before anything is written, so
// a text too long for its field leaves the old file as it was; throws AppError
// naming the field, LinkedPathError when Bud.dat is a link and no consent to
// write its target is given, or "Cannot create file <path>".
void SaveAlarms(const std::filesystem::path& dataDir, const std::vector<AlarmRecord>& records);

} // namespace zor::alarms
