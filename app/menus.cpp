/*
 * Builds two pop-up menus from constant tables, with texts looked up in the string table, and
 * keeps their handles in AppState. Both menus hold the same language submenu, so they are built
 * and destroyed as a pair. buildMenus starts by destroying the previous pair and can therefore be
 * called again when the texts or the language change. The soft key's text goes separately, as a
 * button change sent to the menu bar.
 */
#include "app/menus.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/kiosk.h"
#include "content/string_table.h"
#include "platform/win_menu.h"
#include "platform/win_shell.h"
#include "platform/win_window.h"

namespace {

// A soft key's text is held in a buffer of this many units, its end included.
constexpr size_t kSoftKeyUnits = 260;

struct MenuItem {
  const char16_t* key;  // null: a separator
  UINT command;         // 0: the language submenu
};

constexpr MenuItem kFullMenu[] = {
    {u"history", IDM_HISTORY},  {u"program", IDM_PROGRAM},
    {u"map", IDM_MAP},          {nullptr, 0},
    {u"language", 0},           {u"menu_contacts", IDM_CONTACTS},
    {u"menu_about", IDM_ABOUT}, {u"exit", IDM_EXIT},
};
constexpr MenuItem kShortMenu[] = {
    {u"language", 0}, {u"menu_contacts", IDM_CONTACTS}, {u"menu_about", IDM_ABOUT}, {u"exit", IDM_EXIT}};
constexpr const char16_t* kLanguageKeys[] = {u"rus", u"eng", u"ger"};

LPCWSTR text(const char16_t* key) {
  return StringTable::instance()->lookup(key);
}

HMENU languageSubmenu() {
  HMENU menu = CreatePopupMenu();
  for (UINT i = 0; i < 3; ++i) {
    UINT checked = int(i) == AppState::language ? MF_CHECKED : MF_UNCHECKED;
    // Position, command and language number run in step: language 1 checks the second item, "eng",
    // whose command is IDM_LANG_RUS + 1.
    InsertMenu(menu, i, MF_BYPOSITION | MF_STRING | checked, IDM_LANG_RUS + i, text(kLanguageKeys[i]));
  }
  return menu;
}

// A kiosk has no exit item: the items after it move up.
template <size_t N>
void insertItems(HMENU menu, const MenuItem (&items)[N], HMENU language) {
  bool kiosk = kioskMode();
  UINT i = 0;
  for (const MenuItem& item : items) {
    if (kiosk && item.command == IDM_EXIT) continue;
    // Separators are told apart first, since their command is 0 as well.
    if (!item.key)
      InsertMenu(menu, i, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    else if (item.command == 0)
      InsertMenu(menu, i, MF_BYPOSITION | MF_POPUP, UINT_PTR(language), text(item.key));
    else
      InsertMenu(menu, i, MF_BYPOSITION | MF_STRING, item.command, text(item.key));
    // Counts the items inserted, not the table rows, so each insertion lands at the menu's end.
    ++i;
  }
}

}  // namespace

void buildMenus() {
  destroyMenus();
  AppState::fullMenu = CreatePopupMenu();
  HMENU language = languageSubmenu();
  insertItems(AppState::fullMenu, kFullMenu, language);
  AppState::shortMenu = CreatePopupMenu();
  insertItems(AppState::shortMenu, kShortMenu, language);
}

void destroyMenus() {
  // Each menu lets go of the shared submenu; it goes with the second.
  if (AppState::fullMenu) DestroyMenu(AppState::fullMenu);
  if (AppState::shortMenu) DestroyMenu(AppState::shortMenu);
  AppState::fullMenu = nullptr;
  AppState::shortMenu = nullptr;
}

void setSoftKeyText(LPCWSTR text) {
  if (!AppState::menuBar) return;
  WCHAR buffer[kSoftKeyUnits] = {};
  std::u16string_view given = text ? std::u16string_view(text) : std::u16string_view();
  // One unit stays free for the end: a text of 300 units is cut to 259, and the zeroed buffer ends
  // it.
  size_t length = std::min(given.size(), kSoftKeyUnits - 1);
  given.copy(buffer, length);
  TBBUTTONINFO info{};
  info.cbSize = TBBUTTONINFO_HANDHELD_SIZE;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.fsState = length == 0 ? TBSTATE_HIDDEN : TBSTATE_ENABLED;
  info.pszText = buffer;
  info.cchText = int(length * 2);
  SendMessage(AppState::menuBar, TB_SETBUTTONINFO, IDM_SOFTKEY_MENU, LPARAM(&info));
}
