// Update regions and painting: what each window still has to draw, the visible region its contexts are
// clipped to, WM_PAINT and WM_ERASEBKGND, and window contexts.
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

RECT screenBounds() {
  return RECT{0, 0, screen().width, screen().height};
}

RECT clientRect(const Window& w) {
  return RECT{0, 0, w.width(), w.height()};
}

// The list runs from bottom to top, so only windows after the given one cover it. If the window is
// not in the list, nothing is subtracted.
void subtractShownAbove(Region& region, const std::vector<HWND>& list, HWND window) {
  bool above = false;
  for (HWND h : list) {
    if (h == window) {
      above = true;
      continue;
    }
    const Window* w = windowObject(h);
    if (above && w && isShown(*w)) region.subtract(screenRect(*w));
  }
}

// Window in pre-order (parents first, siblings bottom to top) that has something to paint.
HWND findToPaint(HWND window) {
  Window* w = windowObject(window);
  // A hidden window ends the search for its whole subtree.
  if (!w || !w->visible()) return nullptr;
  if (!w->update.empty() && isShown(*w)) return window;
  for (HWND child : w->children)
    if (HWND found = findToPaint(child)) return found;
  return nullptr;
}

// Marks the part of a screen area that each window of the tree shows. The area stays in screen
// coordinates through the recursion and is converted for each window, so invalidateClient() is
// told not to visit children itself.
void exposeTree(Window& w, const RECT& area) {
  if (!isShown(w)) return;
  POINT o = clientOrigin(w);
  invalidateClient(w, rectOffset(area, -o.x, -o.y), true, false);
  for (HWND child : std::vector<HWND>(w.children))
    if (Window* c = windowObject(child)) exposeTree(*c, area);
}

void paintTree(HWND window) {
  Window* w = windowObject(window);
  if (!w || !isShown(*w)) return;
  if (!w->update.empty()) paintNow(window);
  // Painting runs the window's procedure, which may destroy the window or change its children.
  // Hence the new lookup here and the copied child list below.
  if ((w = windowObject(window)) == nullptr) return;
  for (HWND child : std::vector<HWND>(w->children)) paintTree(child);
}

}  // namespace

// The result is in screen coordinates. It starts as the window's rectangle on the screen, loses
// its visible children, is cut to each ancestor in turn, and last loses the top-level windows
// above its root.
Region visibleRegion(const Window& window) {
  if (!isShown(window)) return Region();
  Region region(rectIntersect(screenRect(window), screenBounds()));
  // Every window clips its children, as on the handheld, whatever style it was created with.
  for (HWND child : window.children)
    if (const Window* c = windowObject(child); c && c->visible()) region.subtract(screenRect(*c));
  const Window* w = &window;
  while (const Window* p = windowObject(w->parent)) {
    region.intersect(screenRect(*p));
    // Siblings above are cut out only for a window with WS_CLIPSIBLINGS. The test is repeated for
    // each ancestor, since the siblings of a parent can cover this window too.
    if (w->style & WS_CLIPSIBLINGS) subtractShownAbove(region, p->children, w->handle);
    w = p;
  }
  subtractShownAbove(region, topLevelWindows(), w->handle);
  return region;
}

// Takes rect in client coordinates and records only what shows at this moment. Covered parts are
// not remembered; they have to be invalidated again when they are uncovered, as
// invalidateScreenRect() does.
void invalidateClient(Window& window, const RECT& rect, bool erase, bool allChildren) {
  if (!isShown(window)) return;
  // Children lie inside the client area as far as they show, so only that part of rect reaches them.
  const RECT inside = rectIntersect(rect, clientRect(window));
  Region added(inside);
  if (added.empty()) return;
  POINT o = clientOrigin(window);
  Region visible = visibleRegion(window);
  visible.offset(-o.x, -o.y);
  added.intersect(visible);
  if (!added.empty()) {
    window.update.unite(added);
    window.update.coarsen(kMaxUpdateRects);
    // Once asked for, the erase stays pending; a later call without erase does not cancel it.
    window.erase = window.erase || erase;
  }
  if (!allChildren) return;
  for (HWND child : std::vector<HWND>(window.children)) {
    Window* c = windowObject(child);
    // Children get inside and not added, because the visible region has already lost their area.
    // With inside (10,10,60,60) and a child at left 20, top 30, the child receives
    // (-10,-20,40,30), and its own call cuts that to its client area.
    if (c) invalidateClient(*c, rectOffset(inside, -c->rect.left, -c->rect.top), erase, allChildren);
  }
}

void invalidateWholeWindow(Window& window) {
  invalidateClient(window, clientRect(window), true, true);
}

void invalidateScreenRect(const RECT& rect) {
  if (rectEmpty(rect)) return;
  for (HWND h : std::vector<HWND>(topLevelWindows()))
    if (Window* w = windowObject(h)) exposeTree(*w, rect);
}

void dropUpdates(Window& window) {
  window.update.clear();
  window.erase = false;
  for (HWND child : window.children)
    if (Window* c = windowObject(child)) dropUpdates(*c);
}

// BeginPaint sets beganPaint, so after the call the flag tells whether the procedure took the
// update region. The window is looked up again because the procedure may have destroyed it.
LRESULT paintNow(HWND window) {
  Window* w = windowObject(window);
  if (!w) return 0;
  w->beganPaint = false;
  LRESULT result = SendMessage(window, WM_PAINT, 0, 0);
  // A procedure that answers WM_PAINT without painting would get it again forever.
  if ((w = windowObject(window)) != nullptr && !w->beganPaint) {
    w->update.clear();
    w->erase = false;
  }
  return result;
}

HWND nextWindowToPaint(HWND filter) {
  // The search visits a window before its children, so it returns the filter window only when that
  // window itself needs paint. A child that needs paint does not count.
  if (filter) return findToPaint(filter) == filter ? filter : nullptr;
  for (HWND h : topLevelWindows())
    if (HWND found = findToPaint(h)) return found;
  return nullptr;
}

// The contexts stay in the table with an empty clip, so drawing through them changes nothing and
// their holder can still release them.
void orphanWindowContexts(HWND window) {
  deviceContexts().forEach([window](uintptr_t, DcObject& dc) {
    if (dc.window == window && dc.kind == DcKind::Window) dc.clip.clear();
  });
}

}  // namespace plat

using plat::Window;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null rect means the whole client area. Child windows are not marked.
  plat::invalidateClient(*w, rect ? *rect : plat::clientRect(*w), erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (rect)
    w->update.subtract(*rect);
  else
    w->update.clear();
  // A pending erase has no meaning without an area, so it goes with the last of the update region.
  if (w->update.empty()) w->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (rect) *rect = w->update.bounds();
  return !w->update.empty();
}

BOOL UpdateWindow(HWND window) {
  if (!plat::windowObject(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Paints the window and its descendants before returning, without going through the message
  // queue.
  plat::paintTree(window);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = plat::windowObject(window);
  if (!w || !paint) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  POINT o = plat::clientOrigin(*w);
  plat::Region clip = plat::visibleRegion(*w);
  // The update region is kept in client coordinates and the visible region in screen coordinates,
  // so a copy is shifted before the two are intersected.
  plat::Region update = w->update;
  update.offset(o.x, o.y);
  clip.intersect(update);
  *paint = PAINTSTRUCT{};
  paint->rcPaint = plat::rectIntersect(w->update.bounds(), plat::clientRect(*w));
  bool erase = w->erase;
  // Cleared before WM_ERASEBKGND is sent, so an area invalidated by that handler stays pending for
  // the next paint.
  w->update.clear();
  w->erase = false;
  w->beganPaint = true;
  HDC dc = plat::createWindowDC(window, o, clip, true);
  if (!dc) return nullptr;
  paint->hdc = dc;
  // fErase is true when the handler returned 0, which leaves the background to the caller. Without
  // a pending erase no message is sent and fErase stays false.
  if (erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  plat::DcObject* dc = plat::deviceContexts().get(paint->hdc);
  // Accepts only a context that BeginPaint made for this same window; one from GetDC has to go
  // through ReleaseDC.
  if (!dc || !dc->painting || dc->window != window) return FALSE;
  return plat::destroyWindowDC(paint->hdc);
}

HDC GetDC(HWND window) {
  if (!window) return plat::createScreenDC();
  Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The clip is the whole visible region, not just the part that needs paint, and the update
  // region is left as it is.
  return plat::createWindowDC(window, plat::clientOrigin(*w), plat::visibleRegion(*w), false);
}

int ReleaseDC(HWND window, HDC dc) {
  plat::DcObject* object = plat::deviceContexts().get(dc);
  if (!object || object->painting || object->kind == plat::DcKind::Memory || object->window != window)
    return 0;
  return plat::destroyWindowDC(dc) ? 1 : 0;
}
