// Tracking a pop-up menu: it is drawn over everything, one window per open level, and while it is
// open it takes every stylus gesture and key. A tap on an item chooses it or opens its submenu beside
// it; a tap outside closes the menu; the arrow keys move and open, return chooses, escape closes a
// level. The chosen command reaches the owner after the menu has closed.
#include <algorithm>
#include <vector>

#include "platform/shell/menus.h"
#include "platform/shell/shell.h"
#include "platform/win_gdi.h"
#include "platform/win_menu.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

// TrackPopupMenuEx blocks in a nested message loop while its local Tracker, reached through the
// global tracker, holds the state. Input enters by popupInput, which moves the selection, opens or
// closes levels, or calls finish. finish only records the result and wakes the loop; the windows
// are closed by TrackPopupMenuEx once the loop has returned. levels is a stack from the first menu
// to the deepest submenu, each opened from the selected item of the one before.
const COLORREF kBackground = RGB(255, 255, 255), kFrame = RGB(24, 52, 96), kText = RGB(0, 0, 0);
const COLORREF kGrayed = RGB(150, 150, 150), kSelected = RGB(40, 96, 176), kSelectedText = RGB(255, 255, 255);
const COLORREF kSeparator = RGB(180, 180, 180);

// The layout is measured once, on opening, in screen coordinates. Its item indexes are also the
// menu's, but the menu can change or die while open, so items are looked up through itemOf.
struct Level {
  HMENU menu = nullptr;
  MenuLayout layout;
  HWND window = nullptr;
  int selected = -1;
};

struct Tracker {
  std::vector<Level> levels;
  bool done = false;
  // 0 stands for closing without a choice.
  UINT chosen = 0;
  bool tapStartedOutside = false;
};

// Points at a local of TrackPopupMenuEx and is null while no menu is tracked; that also keeps a
// second menu from starting.
Tracker* tracker = nullptr;
unsigned swallowKeyUp = 0;  // the key whose press closed the menu: its release is the menu's too

// The pointer goes into the menu's item vector, so it should not be kept across anything that may
// change the menu.
const MenuItem* itemOf(const Level& level, int index) {
  MenuObject* menu = findMenu(level.menu);
  if (!menu || index < 0 || size_t(index) >= menu->items.size()) return nullptr;
  return &menu->items[size_t(index)];
}

// Separators get an entry too, which keeps layout indexes equal to menu indexes.
std::vector<MenuLayoutItem> measureItems(const MenuObject& menu) {
  std::vector<MenuLayoutItem> out;
  for (const MenuItem& item : menu.items) out.push_back({item.separator, shellTextWidth(item.text, false)});
  return out;
}

// Grayed items can be selected; it is activate that refuses them.
bool selectable(const Level& level, int index) {
  const MenuItem* item = itemOf(level, index);
  return item && !item->separator;
}

void repaint(const Level& level) {
  InvalidateRect(level.window, nullptr, FALSE);
}

void drawCheck(HDC dc, const RECT& r, int column, COLORREF color) {
  ShellMetrics m = shellMetrics();
  int cx = r.left + column / 2, cy = (r.top + r.bottom) / 2, w = std::max(1, m.s(2));
  shellLine(dc, cx - m.s(4), cy, cx - m.s(1), cy + m.s(3), color, w);
  shellLine(dc, cx - m.s(1), cy + m.s(3), cx + m.s(5), cy - m.s(4), color, w);
}

void drawArrow(HDC dc, const RECT& r, COLORREF color) {
  ShellMetrics m = shellMetrics();
  int x = r.right - m.s(10), cy = (r.top + r.bottom) / 2;
  // Draws a triangle pointing right out of vertical lines. If m.s(4) is 4, the first runs from cy
  // - 4 to cy + 5 and the last, at i = 4, from cy to cy + 1.
  for (int i = 0; i <= m.s(4); ++i)
    shellLine(dc, x + i, cy - m.s(4) + i, x + i, cy + m.s(4) - i + 1, color, 1);
}

void paintLevel(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  Level* level = nullptr;
  if (tracker)
    for (Level& l : tracker->levels)
      if (l.window == window) level = &l;
  // With no matching level nothing is drawn, but BeginPaint and EndPaint still run, since an
  // update region left invalid would bring WM_PAINT back again and again.
  if (level) {
    ShellMetrics m = shellMetrics();
    POINT origin{level->layout.frame.left, level->layout.frame.top};
    RECT frame = rectOffset(level->layout.frame, -origin.x, -origin.y);
    shellFill(dc, frame, kBackground);
    shellFrame(dc, frame, kFrame);
    for (size_t i = 0; i < level->layout.items.size(); ++i) {
      const MenuItem* item = itemOf(*level, int(i));
      // The menu has died or has fewer items now than when it was laid out.
      if (!item) break;
      RECT r = rectOffset(level->layout.items[i], -origin.x, -origin.y);
      if (item->separator) {
        int y = (r.top + r.bottom) / 2;
        shellFill(dc, RECT{r.left + m.s(4), y, r.right - m.s(4), y + std::max(1, m.s(1))}, kSeparator);
        continue;
      }
      bool selected = int(i) == level->selected;
      if (selected) shellFill(dc, r, kSelected);
      COLORREF color = selected ? kSelectedText : item->grayed ? kGrayed : kText;
      if (item->checked) drawCheck(dc, r, level->layout.checkColumn, color);
      if (item->submenu) drawArrow(dc, r, color);
      RECT text{r.left + level->layout.checkColumn, r.top, r.right - m.s(18), r.bottom};
      shellText(dc, item->text, text, color, DT_LEFT, false);
    }
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK popupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    paintLevel(window);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool openLevel(HMENU menu, const MenuLayout& layout) {
  Level level;
  level.menu = menu;
  level.layout = layout;
  level.window = createShellWindow(u"ShellPopupMenu", popupProc, layout.frame, nullptr, true);
  if (!level.window) return false;
  // Growing the vector can move the levels, so a Level reference taken before this call must not
  // be used after it.
  tracker->levels.push_back(std::move(level));
  return true;
}

void closeLevelsAfter(size_t keep) {
  while (tracker->levels.size() > keep) {
    HWND window = tracker->levels.back().window;
    // The level leaves the stack before its window is destroyed, so whatever runs during the
    // destruction no longer finds it.
    tracker->levels.pop_back();
    if (windowObject(window)) DestroyWindow(window);
  }
}

// Opens the submenu of the level's selected item; with select, its first item is selected.
void openSubmenu(size_t levelIndex, bool select) {
  Level& level = tracker->levels[levelIndex];
  const MenuItem* item = itemOf(level, level.selected);
  MenuObject* sub = item ? findMenu(item->submenu) : nullptr;
  if (!sub) return;
  // Closes whatever was open beyond this level, this item's own submenu included. Level 0 keeps 1
  // level, for example, and level stays valid because only later elements are removed.
  closeLevelsAfter(levelIndex + 1);
  RECT parentItem = tracker->levels[levelIndex].layout.items[size_t(level.selected)];
  MenuLayout layout = layoutSubmenu(shellMetrics(), measureItems(*sub), level.layout.frame, parentItem);
  HMENU handle = item->submenu;
  if (!openLevel(handle, layout)) return;
  if (select) {
    Level& opened = tracker->levels.back();
    // Stops at the first item that is not a separator; if there is none, nothing is selected.
    for (size_t i = 0; i < opened.layout.items.size() && opened.selected < 0; ++i)
      if (selectable(opened, int(i))) opened.selected = int(i);
  }
}

// Input filters run inside GetMessage: a message wakes the menu's loop to see that it is done.
void finish(UINT command) {
  tracker->chosen = command;
  tracker->done = true;
  PostMessage(nullptr, WM_NULL, 0, 0);
}

// Carries out the level's selected item: a command ends the menu, a submenu opens.
void activate(size_t levelIndex, bool selectInSubmenu) {
  const Level& level = tracker->levels[levelIndex];
  const MenuItem* item = itemOf(level, level.selected);
  // Choosing a grayed item does nothing and leaves the menu open.
  if (!item || item->separator || item->grayed) return;
  if (item->submenu)
    openSubmenu(levelIndex, selectInSubmenu);
  else
    finish(item->id);
}

// The level and item under a screen point; level -1 when the point is outside every open menu.
std::pair<int, int> hit(int x, int y) {
  // Goes from the deepest level back, because a submenu may cover part of its parent.
  for (size_t l = tracker->levels.size(); l-- > 0;) {
    const Level& level = tracker->levels[l];
    if (!rectContains(level.layout.frame, x, y)) continue;
    for (size_t i = 0; i < level.layout.items.size(); ++i)
      if (rectContains(level.layout.items[i], x, y)) return {int(l), selectable(level, int(i)) ? int(i) : -1};
    // Inside the frame but on no item. As with a separator, the point belongs to the menu, so a
    // tap here does not close it.
    return {int(l), -1};
  }
  return {-1, -1};
}

void select(size_t levelIndex, int item) {
  Level& level = tracker->levels[levelIndex];
  if (level.selected == item) return;
  level.selected = item;
  repaint(level);
}

void onStylus(const InputEvent& event) {
  auto [level, item] = hit(event.x, event.y);
  // Decided at the press and kept for the gesture: one begun outside closes the menu on lifting,
  // even over an item, and one begun inside but lifted outside leaves it open.
  if (event.type == InputEvent::Type::StylusDown) tracker->tapStartedOutside = level < 0;
  if (tracker->tapStartedOutside) {
    if (event.type == InputEvent::Type::StylusUp) finish(0);
    return;
  }
  if (level < 0) return;
  select(size_t(level), item);
  if (event.type == InputEvent::Type::StylusUp && item >= 0) activate(size_t(level), false);
}

void moveSelection(Level& level, int step) {
  int count = int(level.layout.items.size());
  int index = level.selected;
  for (int tries = 0; tries < count; ++tries) {
    // With nothing selected, down starts at the first item and up at the last. Otherwise it wraps:
    // of 4 items, 3 goes to (3 + 1 + 4) % 4 = 0, and 0 going up to (0 - 1 + 4) % 4 = 3. At most
    // count tries are made, so a menu of separators alone ends the loop.
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (selectable(level, index)) break;
  }
  if (count > 0 && selectable(level, index)) {
    level.selected = index;
    repaint(level);
  }
}

// Keys act on the deepest level alone, and at least one level must be open, as deepest is the size
// less one.
void onKeyDown(unsigned key) {
  size_t deepest = tracker->levels.size() - 1;
  Level& level = tracker->levels[deepest];
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      moveSelection(level, key == VK_DOWN ? 1 : -1);
      break;
    case VK_RIGHT:
      if (const MenuItem* item = itemOf(level, level.selected); item && item->submenu && !item->grayed)
        openSubmenu(deepest, true);
      break;
    case VK_LEFT:
      // Keeping deepest levels closes exactly one: with three open, deepest is 2 and levels 0 and
      // 1 stay.
      if (deepest > 0) closeLevelsAfter(deepest);
      break;
    case VK_RETURN:
      activate(deepest, true);
      break;
    case VK_ESCAPE:
      if (deepest > 0)
        closeLevelsAfter(deepest);
      else
        finish(0);
      break;
  }
  // Return and escape are the keys that can end the menu here.
  if (tracker->done) swallowKeyUp = key;
}

// The program may destroy a menu or window while it is tracked; the loop in TrackPopupMenuEx then
// ends without a choice.
bool validLevels() {
  for (const Level& level : tracker->levels)
    if (!findMenu(level.menu) || !windowObject(level.window)) return false;
  return !tracker->levels.empty();
}

}  // namespace

bool popupInput(const InputEvent& event) {
  // Tested before the tracker, because by the time the key comes up the menu is done or gone and
  // the release would pass on to the program.
  if (event.type == InputEvent::Type::KeyUp && swallowKeyUp && event.key == swallowKeyUp &&
      (!tracker || tracker->done)) {
    swallowKeyUp = 0;
    return true;
  }
  if (!tracker || tracker->done) return false;
  switch (event.type) {
    case InputEvent::Type::StylusDown:
    case InputEvent::Type::StylusMove:
    case InputEvent::Type::StylusUp:
      onStylus(event);
      return true;
    case InputEvent::Type::KeyDown:
      onKeyDown(event.key);
      return true;
    case InputEvent::Type::KeyUp:
      return true;
    default:
      return false;
  }
}

bool cancelPopup() {
  if (!tracker || tracker->done) return false;
  finish(0);
  return true;
}

void describePopup(DeviceDescription& d) {
  d.popup.reset();
  if (!tracker || tracker->done) return;
  // slot moves down the chain: the first menu goes into d.popup, the second into d.popup->open,
  // and so on.
  std::unique_ptr<MenuDescription>* slot = &d.popup;
  for (const Level& level : tracker->levels) {
    auto menu = std::make_unique<MenuDescription>();
    for (size_t i = 0; i < level.layout.items.size(); ++i) {
      const MenuItem* item = itemOf(level, int(i));
      if (!item) break;
      menu->items.push_back(
          {item->text, item->checked, item->separator, item->submenu != nullptr, level.layout.items[i]});
    }
    *slot = std::move(menu);
    slot = &(*slot)->open;
  }
}

void resetPopup() {
  // The tracking call is still on the stack, so it is only told to end; it closes its own windows
  // on the way out.
  if (tracker) finish(0);
  swallowKeyUp = 0;
}

}  // namespace plat

using namespace plat;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  MenuObject* object = findMenu(menu);
  if (!object || !windowObject(owner) || tracker) {
    SetLastError(!object   ? ERROR_INVALID_MENU_HANDLE
                 : tracker ? ERROR_INVALID_PARAMETER
                           : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Tracker t;
  tracker = &t;
  // Drops a release still awaited from an earlier menu, which could otherwise swallow a later one.
  swallowKeyUp = 0;
  bool opened = openLevel(menu, layoutMenu(shellMetrics(), measureItems(*object), flags, x, y));
  if (opened) runMessageLoop([&] { return t.done || !validLevels(); });
  closeLevelsAfter(0);
  // t dies with this call, so the global must be cleared on every path out, including a failed
  // opening.
  tracker = nullptr;
  if (!opened) return FALSE;
  // Here 0 can mean either that nothing was chosen or that the menu did not open.
  if (flags & TPM_RETURNCMD) return BOOL(t.chosen);
  // Without TPM_RETURNCMD the answer is TRUE even when nothing was chosen; the command travels by
  // message only.
  if (t.chosen && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
  return TRUE;
}

BOOL EndMenu() {
  return cancelPopup() ? TRUE : FALSE;
}
