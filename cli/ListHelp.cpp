#include "cli/ListHelp.h"

namespace zor::list {

const std::string& helpText()
{
    static const std::string text = R"(Использование: zoryanka-list [ПАРАМЕТРЫ]
Печатает ближайшие события и дни рождения Зорянки так, как их показывают
панели главного окна: сначала события, потом дни рождения, по строке на
каждое. Файлы событий и настройки читаются, но никогда не записываются.

  --days N          заглянуть вперёд на N дней (0–3650) вместо настроенных
  --date дд.ММ.гггг что ждёт, начиная с другого дня, а не с сегодняшнего
  --dates           только события
  --birthdays       только дни рождения
  --file ПУТЬ       этот файл вместо списков (можно несколько раз); его вид
                    задаёт --dates или --birthdays
  --json            одна строка JSON для своего модуля панели (waybar,
                    polybar): text, tooltip, class, percentage
  --ics             все события файлов как календарь iCalendar (RFC 5545)
  --color=КОГДА     красить сегодняшние строки: auto (на терминале и без
                    NO_COLOR), always или never
  --help            эта справка
  --version         версия

Код выхода: 0 — всё прочитано; 1 — список или файл прочитать не удалось
(прочитанное всё равно напечатано); 2 — неверный параметр.
)";
    return text;
}

std::string versionText()
{
    return std::string("zoryanka-list ") + ZOR_VERSION + "\n";
}

} // namespace zor::list
