// Activation, foreground, keyboard focus and enabling: which top-level window is active and which
// window receives the keys.
#include <vector>

#include "platform/window/window_manager.h"

namespace plat {
namespace {

// The activation and the focus are kept as handles, not pointers, so a window destroyed meanwhile
// shows up as a failed windowObject lookup.
HWND& active() {
  static HWND h = nullptr;
  return h;
}

HWND& focus() {
  static HWND h = nullptr;
  return h;
}

// Climbs the parent chain from candidate, so a window counts as inside itself; a handle without a
// live window gives false.
bool isInside(HWND candidate, const Window& ancestor) {
  for (Window* w = windowObject(candidate); w; w = windowObject(w->parent))
    if (w == &ancestor) return true;
  return false;
}

void setFocusValue(HWND next) {
  HWND previous = focus();
  if (previous == next) return;
  // The new value is stored before any message goes out, so a WM_KILLFOCUS handler that asks for
  // the focus already sees next. That handler may also move the focus or destroy next, and then
  // WM_SETFOCUS is not sent.
  focus() = next;
  if (windowObject(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  if (windowObject(next) && focus() == next)
    SendMessage(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

// The top-level window that takes over when window goes: its owner, else the topmost one that can.
HWND successor(const Window& leaving) {
  Window* owner = windowObject(leaving.owner);
  if (owner && canActivate(*owner)) return owner->handle;
  const std::vector<HWND>& list = topLevelWindows();
  // The list runs from bottom to top, so walking it backwards meets the topmost candidate first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = windowObject(*it);
    if (w && w != &leaving && canActivate(*w)) return *it;
  }
  return nullptr;
}

bool ownedBy(const Window& window, HWND owner) {
  for (const Window* w = &window; w; w = windowObject(w->owner))
    if (w->handle == owner) return true;
  return false;
}

}  // namespace

bool canActivate(const Window& w) {
  // Both tests are needed: a detached child has no parent but still carries WS_CHILD.
  return !w.parent && !w.isChild() && !w.shellOwned && !(w.exStyle & WS_EX_NOACTIVATE) && w.visible() &&
         w.enabled() && !w.destroying;
}

void activateWindow(HWND window) {
  Window* w = windowObject(window);
  if (!w) return;
  // The window is raised even when it is already active; only the messages are skipped in that
  // case.
  bringToTop(*w);
  HWND previous = active();
  if (previous == window) return;
  active() = window;
  if (windowObject(previous))
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  // The WM_ACTIVATE handler of the old window may have activated another window or destroyed this
  // one, so the state is read again before going on.
  if (active() != window || !windowObject(window)) return;
  SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  notifyWindowChange(WindowChange::Activated, window);
  // A focus that the WM_ACTIVATE handler set inside the window is left alone. Otherwise it returns
  // to lastFocus, provided that window is still inside, or goes to the window itself.
  if ((w = windowObject(window)) == nullptr || active() != window || isInside(focus(), *w)) return;
  setFocusValue(isInside(w->lastFocus, *w) ? w->lastFocus : window);
}

void windowLeaving(Window& window) {
  HWND handle = window.handle;
  if (isInside(focus(), window)) {
    Window* top = topLevelOf(window);
    // When a child of the active window leaves, the focus falls back to that top-level window;
    // otherwise nobody holds it.
    bool keepTop = top && top != &window && top->handle == active();
    setFocusValue(keepTop ? top->handle : nullptr);
  }
  // Moving the focus sends messages that can destroy the window, so it is looked up again by
  // handle.
  Window* w = windowObject(handle);
  if (!w || active() != handle) return;
  // The leaving window is still active here, so activateWindow sends it WA_INACTIVE; without a
  // successor the lines below do that themselves.
  if (HWND next = successor(*w)) {
    activateWindow(next);
    return;
  }
  active() = nullptr;
  SendMessage(handle, WM_ACTIVATE, WA_INACTIVE, 0);
  notifyWindowChange(WindowChange::Activated, nullptr);
}

void forgetFocus(HWND window) {
  if (focus() == window) focus() = nullptr;
  if (active() == window) active() = nullptr;
  std::vector<HWND> list = topLevelWindows();
  for (HWND h : list)
    if (Window* w = windowObject(h); w && w->lastFocus == window) w->lastFocus = nullptr;
}

void resetFocus() {
  active() = focus() = nullptr;
}

}  // namespace plat

using plat::Window;

BOOL SetForegroundWindow(HWND window) {
  if (plat::isRemoteWindow(window)) return plat::raiseRemoteWindow(window);
  Window* w = plat::windowObject(window);
  Window* top = w ? plat::topLevelOf(*w) : nullptr;
  if (!top) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND topHandle = top->handle;
  plat::bringToTop(*top);
  // The highest window of the group that can take the activation: a dialog open over its owner.
  const std::vector<HWND>& list = plat::topLevelWindows();
  // With a dialog B owned by a disabled window A, a request for A meets B first from the top, and
  // ownedBy follows B's owner to A, so B is activated. If none of the group can be activated, the
  // group is still raised and the answer is TRUE.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* candidate = plat::windowObject(*it);
    if (candidate && plat::ownedBy(*candidate, topHandle) && plat::canActivate(*candidate)) {
      plat::activateWindow(*it);
      return TRUE;
    }
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  return plat::active();
}

HWND GetActiveWindow() {
  return plat::active();
}

HWND SetActiveWindow(HWND window) {
  Window* w = plat::windowObject(window);
  if (!w || !plat::canActivate(*w)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous = plat::active();
  plat::activateWindow(window);
  return previous;
}

HWND SetFocus(HWND window) {
  HWND previous = plat::focus();
  if (!window) {
    plat::setFocusValue(nullptr);
    return previous;
  }
  Window* w = plat::windowObject(window);
  Window* top = w ? plat::topLevelOf(*w) : nullptr;
  if (!top || !plat::isShown(*w)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Activation sends messages that may destroy either window, so the handle is kept and both are
  // looked up again afterwards.
  HWND topHandle = top->handle;
  if (plat::active() != topHandle) plat::activateWindow(topHandle);
  if ((top = plat::windowObject(topHandle)) == nullptr || !plat::windowObject(window)) return nullptr;
  // Recorded so that activateWindow can give the focus back to this window when its top-level
  // window is activated again.
  top->lastFocus = window;
  plat::setFocusValue(window);
  return previous;
}

HWND GetFocus() {
  return plat::focus();
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = plat::windowObject(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BOOL wasDisabled = !w->enabled();
  // Nothing to change: enabling an enabled window compares FALSE with FALSE, disabling a disabled
  // one TRUE with TRUE. The result is the earlier disabled state, not success.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // The focus may sit on a descendant, which cannot keep it inside a disabled window.
    if (plat::isInside(plat::focus(), *w)) plat::setFocusValue(nullptr);
  }
  if (plat::windowObject(window)) SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // An owner enabled again after its dialog went takes the activation nobody holds.
  if (enable && !plat::active() && (w = plat::windowObject(window)) && plat::canActivate(*w))
    plat::activateWindow(window);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = plat::windowObject(window);
  return w && w->enabled();
}
