// The window functions of the Win32 surface: creating and destroying windows, parents and z-order,
// showing, geometry, text, the window's slots and lookups, over the window tree (window_tree.h).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/device/limits.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"
#include "platform/window/window_tree.h"

using plat::Window;

// Builds the window, enters it in the handle table and the tree, and only then sends WM_CREATE,
// WM_SIZE and WM_MOVE, so the handlers can already use the handle. Each message may destroy the
// window, so the handle is looked up after each one before raw is used again.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  plat::WindowClass* c = plat::findClass(className);
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* p = parent ? plat::windowObject(parent) : nullptr;
  // A given parent must be live and not on its way out; without WS_CHILD it may be null.
  if ((parent && (!p || p->destroying)) || ((style & WS_CHILD) && !p)) {
    SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  RECT d = plat::defaultWindowRect();
  LONG left = x, top = y;
  // CW_USEDEFAULT in x decides for y too, and in width for height. With a default rectangle of {0,
  // 26, 240, 320}, a top-level window gets position (0, 26) and size 240 by 294, while a child
  // gets zeros.
  if (x == CW_USEDEFAULT) left = top = 0;
  if (x == CW_USEDEFAULT && !child) left = d.left, top = d.top;
  LONG w = width, h = height;
  if (width == CW_USEDEFAULT) w = h = child ? 0 : (d.right - d.left);
  if (width == CW_USEDEFAULT && !child) h = d.bottom - d.top;
  RECT r = plat::placedRect(left, top, w, h);

  auto object = std::make_unique<Window>();
  object->windowClass = c;
  object->proc = c->proc;
  object->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
  object->exStyle = exStyle;
  object->text = windowName ? windowName : u"";
  object->rect = r;
  object->parent = child ? parent : nullptr;
  if (!child && p) {
    // For a window without WS_CHILD the parent argument names an owner. Passing a control makes
    // the top-level window around it the owner, because owners are top-level windows.
    Window* top = plat::topLevelOf(*p);
    object->owner = top ? top->handle : nullptr;
  }
  object->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
  object->instance = instance;
  // RegisterClass has limited windowExtra to 0 through 4096, so the cast cannot meet a negative
  // value. The bytes start at zero.
  object->extra.assign(static_cast<size_t>(c->windowExtra), 0);
  object->topmost = (exStyle & WS_EX_TOPMOST) != 0;
  // Ownership moves into the handle table on the next line; raw stays usable as long as the handle
  // resolves.
  Window* raw = object.get();
  HWND handle = reinterpret_cast<HWND>(plat::windows().add(std::move(object)));
  if (!handle) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  raw->handle = handle;
  // This count is what makes UnregisterClass refuse while the window lives.
  ++c->windows;
  plat::link(*raw);
  plat::notifyWindowChange(plat::WindowChange::Created, handle);

  // The fields follow the order of CREATESTRUCT, with height before width and top before left. The
  // style is the caller's, so WM_CREATE sees WS_VISIBLE here although the window does not carry it
  // yet.
  CREATESTRUCT cs{param,
                  instance,
                  menu,
                  parent,
                  raw->height(),
                  raw->width(),
                  raw->rect.top,
                  raw->rect.left,
                  static_cast<LONG>(style),
                  windowName,
                  IS_INTRESOURCE(className) ? nullptr : className,
                  exStyle};
  LRESULT created = SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (!plat::windowObject(handle)) return nullptr;
  if (created == -1) {
    // The error is set after the destruction, so that handlers run by it cannot overwrite the
    // code.
    DestroyWindow(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, plat::packSize(*raw));
  if (!plat::windowObject(handle)) return nullptr;
  SendMessage(handle, WM_MOVE, 0, plat::packPosition(*raw));
  if (!plat::windowObject(handle)) return nullptr;
  if (style & WS_VISIBLE) plat::show(handle, true);
  return plat::windowObject(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  Window* w = plat::checked(window);
  // The destroying flag turns away a second call made from a handler while the first is still at
  // work.
  if (!w || w->destroying) return FALSE;
  plat::destroyTree(window, true);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  return plat::windowObject(window) || plat::isRemoteWindow(window);
}

HWND GetParent(HWND window) {
  Window* w = plat::checked(window);
  if (!w) return nullptr;
  // A top-level window has no parent, so its owner is reported instead, which may be null.
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND window, HWND newParent) {
  Window* w = plat::checked(window);
  Window* p = newParent ? plat::checked(newParent) : nullptr;
  if (!w || (newParent && !p)) return nullptr;
  // A window placed under itself or one of its descendants would close a loop, and the walks up
  // the parent chain would not end.
  if (p && (plat::isDescendantOrSelf(p, *w) || p->destroying)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND previous = w->parent;
  if (previous == newParent) return previous;
  // The old screen area is taken while the window still has its old place; an empty rectangle
  // stands for a window that was not shown.
  RECT area = plat::isShown(*w) ? plat::screenRect(*w) : RECT{};
  plat::windowLeaving(*w);
  // Giving up focus and activation sends messages, so both windows are checked again before the
  // tree is touched.
  if ((w = plat::windowObject(window)) == nullptr || (newParent && !plat::windowObject(newParent)))
    return nullptr;
  // unlink runs while parent still names the old one, and link after it names the new one.
  plat::unlink(*w);
  w->parent = newParent;
  if (newParent) w->owner = nullptr;
  plat::link(*w);
  plat::invalidateScreenRect(area);
  if (plat::isShown(*w)) plat::invalidateWholeWindow(*w);
  plat::notifyWindowChange(plat::WindowChange::Moved, window);
  // Null is also the answer for a window that had no parent; the cleared error tells this from a
  // failure.
  SetLastError(ERROR_SUCCESS);
  return previous;
}

HWND GetWindow(HWND window, UINT relation) {
  Window* w = plat::checked(window);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back();
  // Sibling lists run from bottom to top, so the first window is at the back and the next one is a
  // step towards the front. With {A, B, C}, GW_HWNDFIRST gives C, GW_HWNDNEXT of C gives B, and
  // that of A gives null.
  const std::vector<HWND>& list = plat::siblingsOf(*w);
  auto it = std::find(list.begin(), list.end(), window);
  if (it == list.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return list.back();
    case GW_HWNDLAST:
      return list.front();
    case GW_HWNDNEXT:
      return it == list.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV:
      return it + 1 == list.end() ? nullptr : *(it + 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL ShowWindow(HWND window, int command) {
  Window* w = plat::checked(window);
  if (!w) return FALSE;
  bool wasVisible = w->visible();
  bool visible = command != SW_HIDE;
  // Without a change of visibility no message is sent. The result is the earlier visibility, not
  // success.
  if (visible == wasVisible) return wasVisible;
  SendMessage(window, WM_SHOWWINDOW, visible, 0);
  if (!plat::windowObject(window)) return wasVisible;
  if (visible)
    plat::show(window, command != SW_SHOWNA && command != SW_SHOWNOACTIVATE);
  else
    plat::hide(window);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  Window* w = plat::windowObject(window);
  if (!w) return FALSE;
  // One hidden ancestor is enough for FALSE; owners are not looked at.
  for (; w; w = plat::windowObject(w->parent))
    if (!w->visible()) return FALSE;
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = plat::checked(window);
  if (!w) return FALSE;
  bool wasShown = plat::isShown(*w);
  // Taken before the rectangle changes, so that what the window uncovers can be repainted at the
  // end.
  RECT oldArea = wasShown ? plat::screenRect(*w) : RECT{};
  const bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
  RECT r = plat::placedRect(move ? x : w->rect.left, move ? y : w->rect.top, size ? width : w->width(),
                            size ? height : w->height());
  // The changes are measured on the placed rectangle, not on the flags, so a call that asks for
  // the present position and size sends neither WM_SIZE nor WM_MOVE. From {10, 10, 110, 60} to
  // {20, 10, 120, 60}, moved is true and sized is false.
  bool moved = r.left != w->rect.left || r.top != w->rect.top;
  bool sized = (r.right - r.left) != w->width() || (r.bottom - r.top) != w->height();
  bool reordered = !(flags & SWP_NOZORDER) && plat::reorderWindow(*w, insertAfter);
  // Stored before any message, so handlers read the new geometry. Hiding, showing and each message
  // may destroy the window, hence the repeated lookups below.
  w->rect = r;
  if ((flags & SWP_HIDEWINDOW) && w->visible()) plat::hide(window);
  if ((w = plat::windowObject(window)) && (flags & SWP_SHOWWINDOW) && !w->visible())
    plat::show(window, !(flags & SWP_NOACTIVATE));
  if (sized && (w = plat::windowObject(window)))
    SendMessage(window, WM_SIZE, SIZE_RESTORED, plat::packSize(*w));
  if (moved && (w = plat::windowObject(window))) SendMessage(window, WM_MOVE, 0, plat::packPosition(*w));
  if ((w = plat::windowObject(window)) == nullptr) return TRUE;
  if (moved || sized || reordered) plat::notifyWindowChange(plat::WindowChange::Moved, window);
  if ((flags & SWP_NOREDRAW) || !(moved || sized || reordered)) return TRUE;
  plat::invalidateScreenRect(oldArea);
  if (plat::isShown(*w)) plat::invalidateWholeWindow(*w);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Window* w = plat::checked(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->width(), w->height()};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = plat::checked(window);
  if (!w || !rect) return FALSE;
  *rect = plat::screenRect(*w);
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Window* w = plat::checked(window);
  if (!w || !point) return FALSE;
  POINT o = plat::clientOrigin(*w);
  plat::movePoint(*point, o.x, o.y);
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Window* w = plat::checked(window);
  if (!w || !point) return FALSE;
  POINT o = plat::clientOrigin(*w);
  // Widened before the negation, because the smallest LONG has no positive counterpart in 32 bits.
  plat::movePoint(*point, -int64_t(o.x), -int64_t(o.y));
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  Window* a = from ? plat::checked(from) : nullptr;
  Window* b = to ? plat::checked(to) : nullptr;
  if ((from && !a) || (to && !b)) return 0;
  POINT oa = a ? plat::clientOrigin(*a) : POINT{0, 0};
  POINT ob = b ? plat::clientOrigin(*b) : POINT{0, 0};
  // A null window stands for the screen with origin (0, 0). From origin (50, 80) to origin (20,
  // 30) the offset is (30, 50), so (5, 5) becomes (35, 55).
  LONG dx = oa.x - ob.x, dy = oa.y - ob.y;
  for (UINT i = 0; points && i < count; ++i) plat::movePoint(points[i], dx, dy);
  // Windows with the same origin give a result of 0, just as a failure does; the cleared error
  // marks the success.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(dx, dy);
}

BOOL SetWindowText(HWND window, LPCWSTR text) {
  if (!plat::checked(window)) return FALSE;
  // The text goes through the window procedure, so a window can handle WM_SETTEXT in its own way.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowText(HWND window, LPWSTR buffer, int size) {
  std::u16string className, title;
  // A window of another process cannot be sent WM_GETTEXT here, so its title comes from
  // remoteWindowName and is cut to size - 1 units plus the terminator.
  if (!plat::windowObject(window) && plat::remoteWindowName(window, className, title)) {
    if (!buffer || size <= 0) return 0;
    size_t n = std::min(title.size(), static_cast<size_t>(size - 1));
    std::copy_n(title.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
  }
  if (!plat::checked(window)) return 0;
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, size > 0 ? size : 0, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (!plat::checked(window)) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value) {
  Window* w = plat::checked(window);
  if (!w) return 0;
  // Read before the store, since the slot is overwritten below.
  LONG_PTR previous = GetWindowLong(window, index);
  switch (index) {
    case GWL_USERDATA:
      w->userData = value;
      return previous;
    case GWL_STYLE:
      // Only the field changes: setting WS_VISIBLE or WS_DISABLED this way sends no message and
      // moves neither focus nor activation.
      w->style = static_cast<DWORD>(value);
      return previous;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWL_ID:
      w->id = static_cast<UINT_PTR>(value);
      return previous;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWL_WNDPROC:
      // A null procedure is refused and ends in the error below.
      if (!value) break;
      w->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    default:
      // The whole value must fit in the extra bytes: with 16 bytes and an 8-byte LONG_PTR, index 8
      // is accepted and 9 is not. The copy goes through memcpy because the offset need not be
      // aligned.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return previous;
      }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR GetWindowLong(HWND window, int index) {
  Window* w = plat::checked(window);
  if (!w) return 0;
  switch (index) {
    case GWL_USERDATA:
      return w->userData;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR value;
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
      }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

int GetDlgCtrlID(HWND window) {
  Window* w = plat::checked(window);
  return w && w->isChild() ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND window, int id) {
  Window* w = plat::checked(window);
  if (!w) return nullptr;
  // Only direct children are searched, from the bottom of the z-order, so the lowest one wins when
  // ids repeat. The list must hold live handles, as the lookup is used directly.
  for (HWND child : w->children)
    if (plat::windowObject(child)->id == static_cast<UINT_PTR>(id)) return child;
  return nullptr;
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
  const std::vector<HWND>& list = plat::topLevelWindows();
  // Walks from the top, so the highest match is returned; detached children also stand in this
  // list and are passed over.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = plat::windowObject(*it);
    if (!w || w->isChild() || w->shellOwned || w->destroying) continue;
    if (plat::classMatches(*w->windowClass, className) && plat::nameMatches(w->text, windowName)) return *it;
  }
  // Other processes are asked only after the local search fails, and only with both names as
  // strings, which is what findRemoteWindow takes.
  if (className && windowName && !IS_INTRESOURCE(className))
    return plat::findRemoteWindow(className, windowName);
  return nullptr;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return plat::screen().width;
  if (index == SM_CYSCREEN) return plat::screen().height;
  return 0;
}
