#include "app/Commands.h"

#include "platform/qt/KeyCodes.h"

#include <QAction>
#include <QObject>

namespace zor {

namespace {

struct CommandRow {
    const char* name;
    const char* caption;
    const char* category; // "": none
    int keyCode;          // 0: none
};
// Access letters are Russian and unlike within each menu, the icon's menu
// included; none stands for the key of Alt+X (Ч on the Russian layout).
constexpr CommandRow Commands[] = {
    {"actProp", "&Настройки", "Разное", KeyCtrl + 'P'},
    {"actDates", "&Даты", "Разное", 0},
    {"actExportCalendar", "&Экспорт в календарь…", "Разное", 0},
    {"actBirth", "Дни &рождения", "Разное", 0},
    {"actBud", "&Будильники", "Записная книжка", 0},
    {"actZametki", "&Заметки", "Записная книжка", 0},
    {"actBibl", "&Библия программиста", "Приколы", 0},
    {"actProgAfor", "&Программерские афоризмы", "Приколы", 0},
    {"actStudAnek", "Анекдоты про &студентов", "Приколы", 0},
    {"actProgAnek", "&Анекдоты про программистов", "Приколы", 0},
    {"actLetchAnek", "Анекдоты про &лётчиков", "Приколы", 0},
    {"actHelp", "&Помощь", "?", 112},
    {"actAbout", "&О Программе", "?", KeyCtrl + 'A'},
    {"actReadEvents", "Перечитать", "Обработка событий", KeyCtrl + 'R'},
    {"actWeekDay", "День недели", "Обработка событий", 0},
    {"readProp", "прочитать настройки", "Обработка событий", KeyCtrl + 'B'},
    {"actShutDown", "ShutDown", "Разное", KeyCtrl + 'S'},
    {"actExit", "&Выход", "Разное", KeyAlt + 'X'},
    {"N14", "По&казать", "", 0},
    {"N15", "&Просмотреть события на сегодня", "", 0},
};

} // namespace

// "?" has no letter to take: F1 opens the help.
const MenuRow MainMenus[4] = {
    {"menuRaznoe", "&Разное", {"actProp", "actBirth", "actDates", "actExportCalendar", "-", "actExit"}},
    {"menuZapis", "&Записная книжка", {"actBud", "actZametki", "N15"}},
    {"menuPrikoly", "&Приколы", {"actBibl", "actProgAfor", "actProgAnek", "actStudAnek", "actLetchAnek"}},
    {"menuHelp", "?", {"actAbout", "actHelp"}},
};

const char* const PopupEntries[7] = {"actProp", "actBirth", "actDates", "actBud", "actZametki", "actHelp", "actAbout"};

bool inAMenu(const QString& actionName)
{
    for (const MenuRow& menu : MainMenus)
        for (const char* entry : menu.entries)
            if (entry && actionName == QLatin1String(entry))
                return true;
    return false;
}

void makeCommands(QObject& owner)
{
    for (const CommandRow& row : Commands) {
        auto* action = new QAction(QString::fromUtf8(row.caption), &owner);
        action->setObjectName(QLatin1String(row.name));
        if (*row.category)
            action->setProperty("category", QString::fromUtf8(row.category));
        if (row.keyCode)
            action->setShortcut(keySequenceFromCode(row.keyCode));
    }
}

} // namespace zor
