#include "app/WeekDays.h"

namespace zor {

const std::array<QString, 7> WeekDayNames = {
    QStringLiteral("Воскресенье"), QStringLiteral("Понедельник"), QStringLiteral("Вторник"),
    QStringLiteral("Среда"),       QStringLiteral("Четверг"),     QStringLiteral("Пятница"),
    QStringLiteral("Суббота"),
};

QString weekDayName(std::chrono::weekday day)
{
    // c_encoding() counts Sunday as 0, so the day number is one more.
    const unsigned number = day.c_encoding() + 1;
    return WeekDayNames[number - 1];
}

} // namespace zor
