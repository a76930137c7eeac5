// Pop-up menus as data: items inserted by position, submenus shared between menus, and destruction
// that frees a shared submenu only with the last menu holding it.
#include <unordered_set>

#include "platform/device/live_objects.h"
#include "platform/shell/menus.h"

namespace plat {

HandleTable<MenuObject>& menus() {
  static HandleTable<MenuObject>& table = *new HandleTable<MenuObject>(HandleTag::Menu);
  return table;
}

MenuObject* findMenu(HMENU menu) {
  return menus().get(menu);
}

void freeMenus() {
  menus().removeIf([](const MenuObject&) { return true; });
}

size_t liveMenus() {
  return menus().size();
}

namespace {

// True when target is menu itself or lies somewhere below it. Iterative: nesting may be deep.
bool reaches(HMENU menu, HMENU target) {
  std::vector<HMENU> pending{menu};
  std::unordered_set<HMENU> seen;
  while (!pending.empty()) {
    HMENU current = pending.back();
    pending.pop_back();
    if (current == target) return true;
    if (!seen.insert(current).second) continue;
    if (MenuObject* object = findMenu(current))
      for (const MenuItem& item : object->items)
        if (item.submenu) pending.push_back(item.submenu);
  }
  return false;
}

// The index to insert before, or -1 when the item named by command does not exist.
long insertIndex(const MenuObject& menu, UINT position, UINT flags) {
  if (flags & MF_BYPOSITION) return position >= menu.items.size() ? long(menu.items.size()) : long(position);
  for (size_t i = 0; i < menu.items.size(); ++i)
    if (!menu.items[i].separator && !menu.items[i].submenu && menu.items[i].id == position) return long(i);
  return -1;
}

}  // namespace
}  // namespace plat

using namespace plat;

HMENU CreatePopupMenu() {
  uintptr_t handle = menus().add(std::make_unique<MenuObject>());
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return reinterpret_cast<HMENU>(handle);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuObject* object = findMenu(menu);
  if (!object) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  long index = insertIndex(*object, position, flags);
  if (index < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem item;
  item.separator = (flags & MF_SEPARATOR) != 0;
  item.checked = (flags & MF_CHECKED) != 0;
  item.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  if (flags & MF_POPUP) {
    HMENU submenu = reinterpret_cast<HMENU>(id);
    MenuObject* sub = findMenu(submenu);
    if (!sub || reaches(submenu, menu)) {
      SetLastError(sub ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    item.submenu = submenu;
    ++sub->holders;
  } else {
    item.id = UINT(id);
  }
  if (!item.separator && text) item.text = text;
  object->items.insert(object->items.begin() + index, std::move(item));
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  std::unique_ptr<MenuObject> object = menus().remove(menu);
  if (!object) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Each destroyed menu lets go of its submenus; one that nobody holds any more goes too.
  std::vector<std::unique_ptr<MenuObject>> dying;
  dying.push_back(std::move(object));
  while (!dying.empty()) {
    std::unique_ptr<MenuObject> current = std::move(dying.back());
    dying.pop_back();
    for (const MenuItem& item : current->items) {
      MenuObject* sub = findMenu(item.submenu);
      if (!sub) continue;
      if (sub->holders > 0) --sub->holders;
      if (sub->holders == 0) dying.push_back(menus().remove(item.submenu));
    }
  }
  return TRUE;
}
