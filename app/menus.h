// The two pop-up menus of the menu soft key, with the language submenu they share, and the soft key's
// text. The full menu serves the map, programme and history screens, the short one the main screen.
#pragma once

#include "platform/win_types.h"

// (Re)builds both menus and the language submenu from the string table, the current language checked.
void buildMenus();
// Destroys both menus (the shared submenu once) and clears their handles.
void destroyMenus();
// Sets the menu soft key's text: an empty text hides the key, any other shows and enables it.
void setSoftKeyText(LPCWSTR text);
