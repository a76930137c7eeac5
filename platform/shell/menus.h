// The menu objects behind HMENU handles, shared by the menu functions and the pop-up menu tracker.
#pragma once

#include <string>
#include <vector>

#include "platform/device/handle_table.h"
#include "platform/win_menu.h"

namespace plat {

struct MenuItem {
  std::u16string text;
  UINT id = 0;
  bool separator = false;
  bool checked = false;
  bool grayed = false;
  HMENU submenu = nullptr;  // may have died since: resolve it through menus()
};

struct MenuObject {
  std::vector<MenuItem> items;
  size_t holders = 0;  // items of live menus that open this one
};

HandleTable<MenuObject>& menus();
MenuObject* findMenu(HMENU menu);
// Frees every menu (device::stop: what the program left).
void freeMenus();

}  // namespace plat
