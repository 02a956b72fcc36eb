#include "alarms/core/AlarmRecord.h"

#include "platform/core/AppError.h"

#include <array>
#include <cassert>
#include <cstring>

namespace zor::alarms {

namespace {

constexpr std::array<AlarmField, 4> TextFields = {AlarmField::TimeDays, AlarmField::Msg, AlarmField::Run,
                                                  AlarmField::Wav};

// The record's text of a field; for const and non-const records alike.
template <class Record>
auto& textOf(Record& r, AlarmField field)
{
    switch (field) {
    case AlarmField::TimeDays: return r.TimeDays;
    case AlarmField::Msg: return r.Msg;
    case AlarmField::Run: return r.Run;
    case AlarmField::Wav: break;
    }
    return r.Wav;
}

} // namespace

std::string_view fieldText(std::string_view raw, AlarmField field)
{
    const FieldPlace place = fieldPlace(field);
    const std::string_view bytes = raw.substr(place.offset, place.size);
    return bytes.substr(0, bytes.find('\0'));
}

std::string_view fieldTitle(AlarmField field)
{
    switch (field) {
    case AlarmField::TimeDays: return "Дата, Время";
    case AlarmField::Msg: return "Сообщение";
    case AlarmField::Run: return "Открыть";
    case AlarmField::Wav: break;
    }
    return "Проиграть";
}

void checkAlarmFits(const AlarmRecord& record)
{
    for (AlarmField field : TextFields) {
        const std::string& text = textOf(record, field);
        const std::string title = "«" + std::string(fieldTitle(field)) + "»";
        if (text.size() > fieldCapacity(field))
            throw AppError("Текст поля " + title + " длиннее " + std::to_string(fieldCapacity(field))
                           + " знаков");
        if (text.find('\0') != std::string::npos)
            throw AppError("Текст поля " + title + " содержит нулевой знак");
    }
}

std::string encodeAlarm(const AlarmRecord& record)
{
    checkAlarmFits(record);
    std::string raw(AlarmRecordSize, '\0');
    for (AlarmField field : TextFields) {
        const std::string& text = textOf(record, field);
        std::memcpy(raw.data() + fieldPlace(field).offset, text.data(), text.size());
    }
    raw[ShutDownOffset] = record.ShutDown ? '\1' : '\0';
    return raw;
}

AlarmRecord decodeAlarm(std::string_view raw)
{
    assert(raw.size() >= AlarmRecordSize);
    AlarmRecord record;
    for (AlarmField field : TextFields)
        textOf(record, field) = fieldText(raw, field);
    record.ShutDown = raw[ShutDownOffset] != '\0';
    return record;
}

} // namespace zor::alarms
