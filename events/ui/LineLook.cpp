#include "events/ui/LineLook.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStyle>

namespace zor {

QString lineLayoutText(events::SortMode mode)
{
    if (mode == events::SortMode::Birthdays)
        return QStringLiteral("Так пишется строка файла дней рождения:\n"
                              "дата дд.ММ.гггг (день рождения) или дд.ММ (именины), пробел и имя,\n"
                              "например «05.11.1975 Маши»");
    return QStringLiteral("Так пишется строка файла дат:\n"
                          "постоянная дата — два пробела (можно и без них), дд.ММ или дд.ММ.гггг,\n"
                          "пробел и описание, например «08.03 Женский день»;\n"
                          "переходящая — день недели (Пн, Вт, Ср, Чт, Пт, Сб, Вс), число, с которого\n"
                          "начинается неделя (01, 08, 15, 22; последняя — 22, 24 или 25), точка,\n"
                          "месяц ММ, пробел и описание, например «Вс08.08 День строителя»;\n"
                          "от Пасхи — П (православная) или З (западная), знак + или -, от 1 до 3 цифр\n"
                          "дней, пробел и описание, например «П+49 Троица»");
}

QString lineProblemText(events::LineProblem problem, events::SortMode mode)
{
    const QString layout = QStringLiteral(".\n") + lineLayoutText(mode);
    switch (problem) {
    case events::LineProblem::TooShort:
        return QStringLiteral("Строка слишком короткая: в ней нет места для даты") + layout;
    case events::LineProblem::NoDate:
        return QStringLiteral("В строке нет даты на своём месте (дд.ММ)") + layout;
    case events::LineProblem::YearNotNumber:
        return QStringLiteral("Год не является целым числом") + layout;
    case events::LineProblem::UnknownWeekday:
        return QStringLiteral("В начале строки нет ни даты, ни дня недели (Пн, Вт, Ср, Чт, Пт, Сб или Вс)") + layout;
    case events::LineProblem::NoEasterDays:
        return QStringLiteral("После буквы П или З нет числа дней от Пасхи: знака + или -, от 1 до 3 цифр и "
                              "пробела")
               + layout;
    case events::LineProblem::NoLeapDay:
        return QStringLiteral("29 февраля в году, в котором его нет: в списке событий строка стоит в ближайший "
                              "високосный год, а редактор её дату не откроет");
    case events::LineProblem::EndOfContent:
        return QStringLiteral("В ней стоит символ конца файла (Ctrl+Z, код 1A): после него программа не "
                              "читает ни её, ни строки ниже");
    case events::LineProblem::LineEnd:
        return QStringLiteral("В ней стоит перевод строки (код 0A): программа читает её как две строки");
    case events::LineProblem::TooLong:
        return QStringLiteral("В ней больше 399 символов: программа читает только начало, а остаток — как "
                              "отдельную строку");
    case events::LineProblem::AfterEndOfContent:
        return QStringLiteral("Выше стоит строка с символом конца файла (Ctrl+Z, код 1A)");
    }
    return {};
}

QString encodingStatus(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return QStringLiteral("Кодировка: UTF-8");
    case TextEncoding::Cp1251AfterBom:
        return QStringLiteral("Кодировка: Windows-1251 после метки UTF-8");
    case TextEncoding::Cp1251:
        break;
    }
    return QStringLiteral("Кодировка: Windows-1251");
}

QString lineMarkReason(const LineMark& mark, events::SortMode mode)
{
    if (!mark.problem) {
        if (mark.notUtf8)
            return QStringLiteral("Файл начинается с метки UTF-8, но эта строка не читается как UTF-8: "
                                  "она показана в кодировке Windows-1251");
        return {};
    }
    // A date that never was is still listed, in the next leap year; a line
    // the scans cut may be listed in part; every other problem keeps the line
    // out of the lists.
    QString tip = QStringLiteral("Эту строку программа не читает: %1");
    switch (*mark.problem) {
    case events::LineProblem::NoLeapDay:
        tip = QStringLiteral("Ошибка в дате: %1");
        break;
    case events::LineProblem::EndOfContent:
    case events::LineProblem::LineEnd:
    case events::LineProblem::TooLong:
        tip = QStringLiteral("Эту строку программа читает не целиком: %1");
        break;
    default:
        break;
    }
    return tip.arg(lineProblemText(*mark.problem, mode));
}

QVariant lineMarkLook(const LineMark& mark, int role)
{
    if (!mark.marked())
        return {};
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(QColor(0x9c, 0x00, 0x06));
    case Qt::BackgroundRole:
        return QBrush(QColor(0xff, 0xe4, 0xe1));
    case Qt::DecorationRole:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return {};
    }
}

QString unreadableLinesStatus(int count)
{
    if (count == 0)
        return QStringLiteral("Все строки файла читаются");
    return QStringLiteral("Строк с ошибками: %1 (отмечены)").arg(count);
}

} // namespace zor
