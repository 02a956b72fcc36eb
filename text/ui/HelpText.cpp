#include "text/ui/HelpText.h"

#include <QStringList>

namespace zor::text {

QString helpText()
{
    // Kept short enough that each line fits the help window's width.
    static const QStringList lines{
        QStringLiteral("Зорянка напоминает о праздниках, днях рождения"),
        QStringLiteral("и памятных датах. Их списки вы ведёте прямо"),
        QStringLiteral("в программе, через меню «Разное»."),
        QStringLiteral("Списки «Dates.txt» и «Birthdays.txt», будильники"),
        QStringLiteral("и заметка лежат в папке ~/.local/share/zoryanka."),
        QStringLiteral("Строка файла дат — постоянная дата: два пробела,"),
        QStringLiteral("дд.ММ или дд.ММ.гггг, пробел и описание, например"),
        QStringLiteral("«  08.03 Женский день» (пробелы можно опустить),"),
        QStringLiteral("или переходящая: день недели (Пн … Вс), число,"),
        QStringLiteral("с которого начинается неделя (01, 08, 15, 22,"),
        QStringLiteral("последняя — 22, 24 или 25), точка, месяц ММ,"),
        QStringLiteral("пробел и описание: «Вс08.08 День строителя»."),
        QStringLiteral("Переходящий праздник приходится на первый"),
        QStringLiteral("указанный день недели, начиная с указанной даты."),
        QStringLiteral("От Пасхи: П (православной) или З (западной),"),
        QStringLiteral("знак, дни и описание: «П+49 Троица». Программа,"),
        QStringLiteral("знающая лишь два вида строк выше, на такой"),
        QStringLiteral("строке остановится: такой файл — для Зорянки."),
        QStringLiteral("Строка файла дней рождения — дата, пробел и имя:"),
        QStringLiteral("«05.11.1975 Маши» — день рождения, с годом,"),
        QStringLiteral("«05.11 Маши» — именины, без года."),
        QStringLiteral("Строки, которые программа не смогла прочесть,"),
        QStringLiteral("она называет под списками и отмечает в окне файла."),
        QStringLiteral("Записи добавляются и правятся в особых окнах."),
        QStringLiteral("Файлы событий могут быть и в UTF-8: программа"),
        QStringLiteral("узнаёт кодировку сама и сохраняет файл в ней же."),
        QStringLiteral("Новый файл в UTF-8 — флажок при его создании."),
        QStringLiteral("Сборники анекдотов и афоризмов лежат рядом"),
        QStringLiteral("с программой обычными текстовыми файлами."),
        QStringLiteral("Есть и записная книжка, и будильники, которые"),
        QStringLiteral("в назначенный час играют выбранный вами звук."),
        QStringLiteral("Будильник, чьё время прошло, пока программа"),
        QStringLiteral("не работала или компьютер спал, не срабатывает:"),
        QStringLiteral("он попадает в окно «Пропущенные будильники»."),
        QStringLiteral("Это окно отключается в «Настройках»."),
        QStringLiteral("Знаете праздник, которого нет в списке, или нашли"),
        QStringLiteral("ошибку в дате? Присылайте поправки и пожелания"),
        QStringLiteral("через страницу проекта: там и новые версии."),
        QStringLiteral("Зорянка бесплатна; о добровольном пожертвовании"),
        QStringLiteral("рассказано на странице проекта в репозитории."),
        QStringLiteral("Хороших вам праздников и добрых дат."),
        QStringLiteral("Ваша Зорянка"),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace zor::text
