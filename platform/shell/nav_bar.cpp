// The navigation bar at the top of the screen: the active top-level window's title at the left and,
// while that window has it on, the caption's ok button at the right, which sends it IDOK.
#include <map>

#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell.h"
#include "platform/win_dialog.h"
#include "platform/win_gdi.h"
#include "platform/win_shell.h"
#include "platform/win_system.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

// Keeps a cached picture of the active top-level window (target, title, okShown) that painting,
// input and the device description read. refreshNavBar compares the cache with the window's
// present state, and on a difference repaints and passes a new title to the host display. Changes
// to the ok button go through setDoneButton, which refreshes at once.
const COLORREF kBarColor = RGB(24, 52, 96), kTitleColor = RGB(255, 255, 255);
const COLORREF kOkColor = RGB(64, 112, 176), kOkPressed = RGB(240, 200, 80);

HWND bar = nullptr;
std::map<HWND, bool> doneButtons;  // windows whose ok button was set on or off explicitly
std::u16string title;
HWND target = nullptr;  // the window the bar shows
bool okShown = false;
bool okPressed = false;

// Null when nothing is active or when the active window is the shell's own; the bar then has
// neither title nor ok button.
HWND activeTopLevel() {
  Window* active = windowObject(GetActiveWindow());
  if (!active || active->shellOwned) return nullptr;
  Window* top = topLevelOf(*active);
  return top ? top->handle : nullptr;
}

// An explicit setting, on or off, outranks the WS_EX_CAPTIONOKBTN style.
bool okOf(HWND window) {
  Window* object = windowObject(window);
  if (!object) return false;
  auto it = doneButtons.find(window);
  return it != doneButtons.end() ? it->second : (object->exStyle & WS_EX_CAPTIONOKBTN) != 0;
}

// Also hands over the icon of target's window class when that is a bitmap, so target must be up to
// date before the call.
void setHostTitle(const std::u16string& text) {
  if (!display()) return;
  // The first call only measures: one UTF-16 unit can need up to three UTF-8 bytes. The length is
  // passed explicitly, so no terminating NUL is counted.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), size, nullptr, nullptr);
  display()->setTitle(utf8);
  Window* object = windowObject(target);
  if (!object || !object->windowClass) return;
  GdiObject* icon = gdiObjects().get(object->windowClass->icon);
  if (icon && icon->kind == GdiKind::Bitmap) display()->setIcon(static_cast<BitmapObject*>(icon)->pixels);
}

LRESULT CALLBACK navBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  ShellMetrics m = shellMetrics();
  // The screen rectangles are used as client ones with no shift, which relies on the bar starting
  // at the screen's origin.
  shellFill(dc, navBarRect(m), kBarColor);
  shellText(dc, title, navTitleRect(m, okShown), kTitleColor, DT_LEFT, true);
  if (okShown) {
    RECT ok = navOkRect(m);
    RECT face{ok.left + m.s(3), ok.top + m.s(4), ok.right - m.s(3), ok.bottom - m.s(4)};
    shellFill(dc, face, okPressed ? kOkPressed : kOkColor);
    shellFrame(dc, face, kTitleColor);
    shellText(dc, u"ok", face, okPressed ? kBarColor : kTitleColor, DT_CENTER, true);
  }
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

void createNavBar() {
  if (windowObject(bar)) return;
  bar = createShellWindow(u"ShellNavBar", navBarProc, navBarRect(shellMetrics()), nullptr, true);
  refreshNavBar();
}

void refreshNavBar() {
  HWND now = activeTopLevel();
  std::u16string text;
  if (Window* object = windowObject(now)) text = object->text;
  bool ok = okOf(now);
  if (now == target && text == title && ok == okShown) return;
  // Has to be worked out before target and title are overwritten below.
  bool titleChanged = text != title || now != target;
  target = now;
  title = std::move(text);
  okShown = ok;
  // A press made for the previous state does not carry over: lifting sends nothing unless a
  // further move finds the stylus on ok again.
  okPressed = false;
  if (bar) InvalidateRect(bar, nullptr, FALSE);
  // An empty title leaves the host's last title standing.
  if (titleChanged && !title.empty()) setHostTitle(title);
}

// Once a gesture has begun on the bar, ok follows the stylus: sliding off releases it and sliding
// on presses it, even if the gesture began beside it.
bool navBarInput(const InputEvent& event) {
  ShellMetrics m = shellMetrics();
  bool onOk = okShown && rectContains(navOkRect(m), event.x, event.y);
  if (event.type == InputEvent::Type::StylusDown) {
    if (!windowObject(bar) || !rectContains(navBarRect(m), event.x, event.y)) return false;
    okPressed = onOk;
  } else if (event.type == InputEvent::Type::StylusMove) {
    if (okPressed == onOk) return true;
    okPressed = onOk;
  } else if (event.type == InputEvent::Type::StylusUp) {
    // Posted rather than sent, so the window handles IDOK from its message loop and not inside
    // input handling.
    if (onOk && okPressed && target) PostMessage(target, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    okPressed = false;
  }
  InvalidateRect(bar, nullptr, FALSE);
  return true;
}

void describeNavBar(DeviceDescription& d) {
  // A window's text may have changed since the last refresh, so the cache is brought up to date
  // first.
  refreshNavBar();
  d.navTitle = title;
  d.navOk = okShown;
  d.navOkRect = navOkRect(shellMetrics());
}

void setDoneButton(HWND window, bool shown) {
  doneButtons[window] = shown;
  refreshNavBar();
}

void forgetNavBarWindow(HWND window) {
  // Without this, a later window given the same handle would inherit the setting.
  doneButtons.erase(window);
  if (window == bar) bar = nullptr;
}

void resetNavBar() {
  if (windowObject(bar)) DestroyWindow(bar);
  bar = nullptr;
  doneButtons.clear();
  title.clear();
  target = nullptr;
  okShown = okPressed = false;
}

}  // namespace plat

using namespace plat;

BOOL SHDoneButton(HWND window, DWORD state) {
  if (!windowObject(window) || (state != SHDB_SHOW && state != SHDB_HIDE)) {
    SetLastError(windowObject(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  setDoneButton(window, state == SHDB_SHOW);
  return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
  if (!windowObject(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The low word holds the activation state, so activation by code and by a tap both set fActive.
  if (info) info->fActive = LOWORD(wParam) != WA_INACTIVE;
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM, LPARAM, SHACTIVATEINFO*) {
  if (windowObject(window)) return TRUE;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

BOOL SHInitExtraControls() {
  return TRUE;
}
