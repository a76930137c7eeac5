// The window tree: windows by handle, parents and owners, z-order among siblings, showing and hiding,
// destruction, and the description of the tree for the headless display. The window functions of the
// surface are built on it (window_functions.cpp).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/device/device_description.h"
#include "platform/device/limits.h"
#include "platform/device/live_objects.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"
#include "platform/window/window_tree.h"

namespace plat {
namespace {

// Keeps windows as handles: a table turns a handle into its Window, while the top-level list and
// each parent's children list hold siblings from bottom to top. A change of order takes the window
// out of its list and puts it back at an index worked out from the topmost band. Destruction goes
// through the owned windows, the window itself and its children before the record is freed.
// Messages and observers may destroy windows midway, so handles are looked up again after such
// calls and loops that destroy run over copies of the lists.
std::vector<HWND>& topLevel() {
  static std::vector<HWND>& list = *new std::vector<HWND>;
  return list;
}

std::function<void(WindowChange, HWND)>& observer(WindowObserver slot) {
  static std::function<void(WindowChange, HWND)> f[2];
  return f[slot == WindowObserver::Shell ? 0 : 1];
}

// Window positions and sizes are kept within kMaxCoordinate pixels, far beyond any screen, and a client
// origin within kMaxOrigin: sums of nested positions and sizes then stay in 32 bits, so absurd
// arguments clip instead of overflowing.

LONG clampTo(int64_t v, int64_t low, int64_t high) {
  // The clamp is done in 64 bits, so the cast loses nothing as long as low and high themselves fit
  // a LONG.
  return static_cast<LONG>(std::clamp(v, low, high));
}

Window* failWindow() {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

// Where a window goes in its sibling list when put on top: top-level windows below the topmost band
// unless they are topmost themselves.
size_t topIndex(const std::vector<HWND>& list, const Window& window) {
  if (window.parent || window.topmost) return list.size();
  // Walks down from the top past the topmost windows: with [a, b, T1, T2], T1 and T2 topmost, the
  // result is 2, just above b. The window itself must already be out of the list.
  size_t i = list.size();
  while (i > 0) {
    Window* w = windowObject(list[i - 1]);
    if (!w || !w->topmost) break;
    --i;
  }
  return i;
}

// The mirror of topIndex: a topmost window sinks only to the foot of its band, so in [a, b, T1] it
// gets index 2, while others go to 0.
size_t bottomIndex(const std::vector<HWND>& list, const Window& window) {
  if (window.parent || !window.topmost) return 0;
  size_t i = 0;
  while (i < list.size()) {
    Window* w = windowObject(list[i]);
    if (w && w->topmost) break;
    ++i;
  }
  return i;
}

// The last step of destruction. Unlinking comes first, while the parent still leads to the right
// list; observers hear of it last, when the handle no longer finds a window.
void freeWindow(HWND handle) {
  Window* w = windowObject(handle);
  if (!w) return;
  unlink(*w);
  for (HWND owned : std::vector<HWND>(topLevel())) {
    Window* o = windowObject(owned);
    if (o && o->owner == handle) o->owner = nullptr;
  }
  killWindowTimers(handle);
  forgetFocus(handle);
  forgetInput(handle);
  orphanWindowContexts(handle);
  --w->windowClass->windows;
  windows().remove(handle);
  notifyWindowChange(WindowChange::Destroyed, handle);
}

void describe(const Window& w, std::vector<WindowDescription>& out) {
  WindowDescription d;
  d.handle = reinterpret_cast<uintptr_t>(w.handle);
  d.className = w.windowClass->name;
  d.text = w.text;
  d.id = static_cast<int>(w.id);
  // visible is the window's own flag, shown also needs its ancestors visible: a visible button in
  // a hidden dialog has true here and false below.
  d.visible = w.visible();
  d.shown = isShown(w);
  d.rect = screenRect(w);
  for (HWND child : w.children)
    if (const Window* c = windowObject(child)) describe(*c, d.children);
  out.push_back(std::move(d));
}

}  // namespace

HandleTable<Window>& windows() {
  static HandleTable<Window>& table = *new HandleTable<Window>(HandleTag::Window);
  return table;
}

// A window rectangle from a position and a size (a negative size counts as 0).
RECT placedRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  // Left and width are clamped separately, so right can reach twice kMaxCoordinate. A width of -5
  // becomes 0 and gives right equal to left.
  LONG left = clampTo(x, -kMaxCoordinate, kMaxCoordinate), top = clampTo(y, -kMaxCoordinate, kMaxCoordinate);
  return RECT{left, top, left + clampTo(width, 0, kMaxCoordinate), top + clampTo(height, 0, kMaxCoordinate)};
}

// A point moved by an offset, kept in 32 bits.
void movePoint(POINT& p, int64_t dx, int64_t dy) {
  // The sum is made in 64 bits before clamping: 2147483647 moved by 10 stays 2147483647 instead of
  // wrapping.
  p.x = clampTo(p.x + dx, INT32_MIN, INT32_MAX);
  p.y = clampTo(p.y + dy, INT32_MIN, INT32_MAX);
}

// A live window, or nullptr with the last error set.
Window* checked(HWND window) {
  Window* w = windowObject(window);
  return w ? w : failWindow();
}

std::vector<HWND>& siblingsOf(const Window& window) {
  if (Window* p = windowObject(window.parent)) return p->children;
  return topLevel();
}

// Finds the list through the parent field, so it must run before that field changes. A window that
// is not listed is left alone.
void unlink(Window& window) {
  std::vector<HWND>& list = siblingsOf(window);
  list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
}

// Does not look for an existing entry: a window still linked would be listed twice.
void link(Window& window) {
  std::vector<HWND>& list = siblingsOf(window);
  list.insert(list.begin() + topIndex(list, window), window.handle);
}

bool isDescendantOrSelf(const Window* candidate, const Window& ancestor) {
  for (const Window* w = candidate; w; w = windowObject(w->parent))
    if (w == &ancestor) return true;
  return false;
}

bool nameMatches(const std::u16string& value, LPCWSTR wanted) {
  return !wanted || foldCase(value) == foldCase(wanted);
}

bool classMatches(const WindowClass& c, LPCWSTR wanted) {
  if (!wanted) return true;
  // A small number may stand in place of the string pointer, so this test must come before the
  // text is read.
  if (IS_INTRESOURCE(wanted)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(wanted));
  return nameMatches(c.name, wanted);
}

void destroyTree(HWND handle, bool outermost) {
  Window* w = windowObject(handle);
  if (!w || w->destroying) return;
  // Set before anything else runs, so a handler that destroys the same window again returns at
  // once instead of recursing.
  w->destroying = true;
  for (HWND owned : std::vector<HWND>(topLevel())) {
    Window* o = windowObject(owned);
    if (o && o->owner == handle) destroyTree(owned, true);
  }
  w = windowObject(handle);
  if (!w) return;
  if (outermost && w->visible()) {
    // The area is taken while the window still counts as shown; once WS_VISIBLE is cleared,
    // isShown would give false and the area would be empty.
    RECT area = isShown(*w) ? screenRect(*w) : RECT{};
    windowLeaving(*w);
    if ((w = windowObject(handle)) == nullptr) return;
    w->style &= ~WS_VISIBLE;
    invalidateScreenRect(area);
  }
  // The parent hears WM_DESTROY before its children and WM_NCDESTROY after them: parent destroy,
  // child destroy, child ncdestroy, parent ncdestroy.
  SendMessage(handle, WM_DESTROY, 0, 0);
  if ((w = windowObject(handle)) == nullptr) return;
  for (HWND child : std::vector<HWND>(w->children)) {
    Window* c = windowObject(child);
    // A handler may have moved the child to another parent since the copy was made; such a child
    // is spared.
    if (c && c->parent == handle) destroyTree(child, false);
  }
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  freeWindow(handle);
}

LRESULT packSize(const Window& w) {
  // Width in the low word, height in the high word, 16 bits each: 240 by 268 gives 0x010C00F0.
  return MAKELPARAM(w.width(), w.height());
}

LRESULT packPosition(const Window& w) {
  return MAKELPARAM(w.rect.left, w.rect.top);
}

// Hides a window: its area is uncovered, the focus and activation leave it.
void hide(HWND handle) {
  // The handle must name a live window here; only the lookup after windowLeaving allows for its
  // being gone.
  Window* w = windowObject(handle);
  RECT area = isShown(*w) ? screenRect(*w) : RECT{};
  windowLeaving(*w);
  if ((w = windowObject(handle)) == nullptr) return;
  dropUpdates(*w);
  w->style &= ~WS_VISIBLE;
  invalidateScreenRect(area);
  notifyWindowChange(WindowChange::Hidden, handle);
}

void show(HWND handle, bool activate) {
  Window* w = windowObject(handle);
  w->style |= WS_VISIBLE;
  // Under a hidden parent the flag is set but nothing is queued for painting.
  if (isShown(*w)) invalidateWholeWindow(*w);
  notifyWindowChange(WindowChange::Shown, handle);
  if (activate && (w = windowObject(handle)) && canActivate(*w)) activateWindow(handle);
}

Window* windowObject(HWND window) {
  return windows().get(window);
}

const std::vector<HWND>& topLevelWindows() {
  return topLevel();
}

Window* topLevelOf(Window& window) {
  Window* w = &window;
  while (Window* p = windowObject(w->parent)) w = p;
  // The climb can end at a child-style window without a living parent, which belongs to no
  // top-level window.
  return w->isChild() ? nullptr : w;
}

bool isShown(const Window& window) {
  const Window* w = &window;
  for (;;) {
    if (!w->visible()) return false;
    Window* p = windowObject(w->parent);
    if (!p) return !w->isChild();
    w = p;
  }
}

POINT clientOrigin(const Window& window) {
  int64_t x = window.rect.left, y = window.rect.top;
  for (const Window* w = windowObject(window.parent); w; w = windowObject(w->parent)) {
    // Clamped at every level, so deep nesting cannot build up a large sum. A button at (190, 50)
    // in a dialog at (0, 26) ends at (190, 76).
    x = std::clamp(x + w->rect.left, -kMaxOrigin, kMaxOrigin);
    y = std::clamp(y + w->rect.top, -kMaxOrigin, kMaxOrigin);
  }
  return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

RECT screenRect(const Window& window) {
  POINT o = clientOrigin(window);
  return RECT{o.x, o.y, o.x + window.width(), o.y + window.height()};
}

int barHeight() {
  // 26 pixels at 96 dpi, scaled and rounded to the nearest pixel by the added 48: 120 dpi gives
  // 32.5, hence 33.
  return (26 * screen().dpiY + 48) / 96;
}

RECT defaultWindowRect() {
  return RECT{0, barHeight(), screen().width, screen().height};
}

void notifyWindowChange(WindowChange change, HWND window) {
  for (WindowObserver slot : {WindowObserver::Shell, WindowObserver::SingleInstance})
    if (observer(slot)) observer(slot)(change, window);
}

void setWindowObserver(WindowObserver slot, std::function<void(WindowChange, HWND)> f) {
  observer(slot) = std::move(f);
}

bool reorderWindow(Window& window, HWND insertAfter) {
  std::vector<HWND>& list = siblingsOf(window);
  std::vector<HWND> before = list;
  unlink(window);
  // The flag changes before topIndex is asked, since the index depends on the band the window now
  // belongs to.
  if (!window.parent && insertAfter == HWND_TOPMOST) window.topmost = true;
  if (!window.parent && insertAfter == HWND_NOTOPMOST) window.topmost = false;
  size_t at = topIndex(list, window);
  if (insertAfter == HWND_BOTTOM) {
    at = bottomIndex(list, window);
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
    auto it = std::find(list.begin(), list.end(), insertAfter);
    if (it != list.end()) {
      // Inserting at the sibling's index puts the window directly below it: moving a after c in
      // [a, b, c] gives [b, a, c]. A handle outside the list leaves the window on top.
      at = static_cast<size_t>(it - list.begin());
      // Taking over the neighbour's band keeps topmost windows together at the end of the list,
      // which topIndex and bottomIndex rely on.
      if (!window.parent) window.topmost = windowObject(insertAfter)->topmost;
    }
  }
  list.insert(list.begin() + at, window.handle);
  return list != before;
}

void bringToTop(Window& window) {
  bool changed = reorderWindow(window, HWND_TOP);
  // Owned windows are raised after their owner and so end up above it, with their own owned
  // windows above them in turn.
  for (HWND owned : std::vector<HWND>(topLevel())) {
    Window* o = windowObject(owned);
    if (o && o->owner == window.handle) bringToTop(*o);
  }
  if (changed && isShown(window)) invalidateWholeWindow(window);
}

void setWindowTextValue(Window& window, const std::u16string& text) {
  if (window.text == text) return;
  window.text = text;
  notifyWindowChange(WindowChange::TextChanged, window.handle);
}

size_t liveWindows() {
  return windows().size();
}

std::vector<WindowDescription> describeWindows() {
  std::vector<WindowDescription> out;
  for (HWND h : topLevel())
    if (const Window* w = windowObject(h); w && !w->shellOwned) describe(*w, out);
  return out;
}

void resetWindowManager() {
  // Handlers may create windows while others are destroyed, so the list is gone through again, but
  // at most four times so that the reset ends.
  for (int pass = 0; pass < 4 && !topLevel().empty(); ++pass)
    for (HWND h : std::vector<HWND>(topLevel().rbegin(), topLevel().rend())) DestroyWindow(h);
  std::vector<HWND> left;
  // Handles are gathered first because freeWindow removes entries from the table being walked.
  windows().forEach([&](uintptr_t h, Window&) { left.push_back(reinterpret_cast<HWND>(h)); });
  for (HWND h : left) freeWindow(h);  // windows that came back during their own destruction
  topLevel().clear();
  resetQueue();
  resetFocus();
  resetInput();
  // Classes go after the windows, as freeWindow still counts down the class of each window it
  // frees.
  resetClasses();
}

}  // namespace plat
