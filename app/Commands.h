#pragma once
// The program's commands as actions, shared by the icon's menu, the main
// window's menu bar and the shortcuts: their names, captions and keys, and
// the menus they stand in.

#include <QString>

class QAction;
class QObject;

namespace zor {

// The menu bar's menus and their entries in order; "-" is a separator.
struct MenuRow {
    const char* name;
    const char* title;
    const char* entries[7];
};
extern const MenuRow MainMenus[4];

// The entries of the icon's menu after «Показать» and before «Выход».
extern const char* const PopupEntries[7];

// Whether the command stands in the menu bar.
bool inAMenu(const QString& actionName);

// Makes every command as an action of owner, named, captioned and with its shortcut.
void makeCommands(QObject& owner);

} // namespace zor
