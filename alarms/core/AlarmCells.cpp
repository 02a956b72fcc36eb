#include "alarms/core/AlarmCells.h"

#include "alarms/core/TimeDays.h"
#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/core/Utf8.h"

namespace zor::alarms {

namespace {

std::string toRecordText(const std::string& cell, AlarmField field)
{
    cp1251::EncodeResult encoded = cp1251::fromUtf8(cell);
    if (!encoded.ok()) {
        std::string ch;
        utf8::append(ch, *encoded.bad);
        throw AppError("Знак «" + ch + "» нельзя записать в поле «" + std::string(fieldTitle(field)) + "»");
    }
    return std::move(encoded.bytes);
}

} // namespace

AlarmCells alarmToCells(const AlarmRecord& record, CellForm form)
{
    const std::string_view timeDays =
        form == CellForm::TodayAlarms ? splitForSchedule(record.TimeDays).time : std::string_view{record.TimeDays};
    return {cp1251::toUtf8(timeDays), cp1251::toUtf8(record.Msg), cp1251::toUtf8(record.Run),
            cp1251::toUtf8(record.Wav), record.ShutDown ? "+" : "-"};
}

AlarmRecord alarmFromCells(const AlarmCells& cells)
{
    return {toRecordText(cells[0], AlarmField::TimeDays), toRecordText(cells[1], AlarmField::Msg),
            toRecordText(cells[2], AlarmField::Run), toRecordText(cells[3], AlarmField::Wav), cells[4] == "+"};
}

} // namespace zor::alarms
