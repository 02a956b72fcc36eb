#include "alarms/core/AlarmFile.h"

#include "platform/core/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::alarms {

std::filesystem::path alarmFilePath(const std::filesystem::path& appDir)
{
    return appDir / "Bud.dat";
}

std::vector<AlarmRecord> decodeAlarms(std::string_view fileBytes)
{
    std::vector<AlarmRecord> records;
    records.reserve(fileBytes.size() / AlarmRecordSize);
    for (std::size_t at = 0; fileBytes.size() - at >= AlarmRecordSize; at += AlarmRecordSize)
        records.push_back(decodeAlarm(fileBytes.substr(at, AlarmRecordSize)));
    return records;
}

void readAlarmFile(const std::filesystem::path& appDir, std::string& buffer)
{
    buffer.clear();
    // No file, no access, a folder: no alarms, and nothing to report.
    const int fd = ::open(alarmFilePath(appDir).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // Sized once from the file's length, so that a large file costs no
    // reallocation; a file that grows meanwhile is read to its end all the same.
    buffer.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            filled = 0;
            break;
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    buffer.resize(filled);
}

std::vector<AlarmRecord> LoadAlarms(const std::filesystem::path& appDir)
{
    std::string bytes;
    readAlarmFile(appDir, bytes);
    return decodeAlarms(bytes);
}

void SaveAlarms(const std::filesystem::path& appDir, const std::vector<AlarmRecord>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * AlarmRecordSize);
    for (const AlarmRecord& record : records)
        bytes += encodeAlarm(record);
    writeFileAtomically(alarmFilePath(appDir), bytes);
}

} // namespace zor::alarms
