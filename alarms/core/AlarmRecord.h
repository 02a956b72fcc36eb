#pragma once
// One alarm as Bud.dat stores it: 936 bytes, four zero-terminated
// Windows-1251 texts back to back and a shutdown byte, no padding.

#include <cstddef>
#include <string>
#include <string_view>

namespace zor::alarms {

inline constexpr std::size_t AlarmRecordSize = 936;

// The record's texts are Windows-1251 bytes, without the terminator.
struct AlarmRecord {
    std::string TimeDays; // "HH:MM:SS", two blanks, the day digits
    std::string Msg;      // message box text; empty = no message
    std::string Run;      // program or document to open; empty = none
    std::string Wav;      // sound to play; empty = none
    bool ShutDown = false;

    bool operator==(const AlarmRecord&) const = default;
};

enum class AlarmField { TimeDays, Msg, Run, Wav };

struct FieldPlace {
    std::size_t offset;
    std::size_t size; // bytes, the terminator included
};

// Where a text field lies in the record.
constexpr FieldPlace fieldPlace(AlarmField field)
{
    switch (field) {
    case AlarmField::TimeDays: return {0, 35};
    case AlarmField::Msg: return {35, 100};
    case AlarmField::Run: return {135, 400};
    case AlarmField::Wav: return {535, 400};
    }
    return {0, 0};
}

inline constexpr std::size_t ShutDownOffset = 935;

// The most characters a field holds: its size less the terminator.
constexpr std::size_t fieldCapacity(AlarmField field) { return fieldPlace(field).size - 1; }

// The field's column title in the alarm windows, UTF-8; error messages name fields by it.
std::string_view fieldTitle(AlarmField field);

// Throws AppError naming the first field whose text does not fit it (too long,
// or holding a zero byte that would cut it short on reading).
void checkAlarmFits(const AlarmRecord& record);

// The 936 bytes of a record: each text, its terminator, zeros to the field's
// end; ShutDown as 1 or 0. Throws AppError as checkAlarmFits.
std::string encodeAlarm(const AlarmRecord& record);

// The text of a field of a raw record (936 bytes): its bytes up to the first zero.
std::string_view fieldText(std::string_view raw, AlarmField field);

// A record from the first 936 bytes of raw (which must hold that many): each
// text up to the field's first zero byte, any non-zero shutdown byte as set.
AlarmRecord decodeAlarm(std::string_view raw);

} // namespace zor::alarms
