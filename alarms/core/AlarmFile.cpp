#include "alarms/core/AlarmFile.h"

namespace zor::alarms {

std::filesystem::path alarmFilePath(const std::filesystem::path& dataDir)
{
    return dataDir / "Bud.dat";
}

std::vector<AlarmRecord> decodeAlarms(std::string_view fileBytes)
{
    std::vector<AlarmRecord> records;
    records.reserve(fileBytes.size() / AlarmRecordSize);
    for (std::size_t at = 0; fileBytes.size() - at >= AlarmRecordSize; at += AlarmRecordSize)
        records.push_back(decodeAlarm(fileBytes.substr(at, AlarmRecordSize)));
    return records;
}

void readAlarmFile(const std::filesystem::path& dataDir, std::string& buffer, FileIdentity* identity)
{
    // No file, no access, anything but a regular file: no alarms, and
    // nothing to report.
    readRegularFile(alarmFilePath(dataDir), buffer, identity);
}

std::vector<AlarmRecord> LoadAlarms(const std::filesystem::path& dataDir)
{
    std::string bytes;
    readAlarmFile(dataDir, bytes);
    return decodeAlarms(bytes);
}

void SaveAlarms(const std::filesystem::path& dataDir, const std::vector<AlarmRecord>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * AlarmRecordSize);
    for (const AlarmRecord& record : records)
        bytes += encodeAlarm(record);
    writeFileAtomically(alarmFilePath(dataDir), bytes);
}

} // namespace zor::alarms
