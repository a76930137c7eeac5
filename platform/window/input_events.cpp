// Input events to messages: the stylus goes to the window under it when it goes down, which keeps it
// until it is lifted (implicit capture), in that window's client coordinates packed as unsigned 16-bit
// values; keys go to the focus window, else to the active one. Close requests and wake-ups too.
#include <vector>

#include "platform/device/clock.h"
#include "platform/win_system.h"
#include "platform/window/window_manager.h"

namespace plat {
namespace {

struct InputState {
  HWND capture = nullptr;
  std::function<bool(const InputEvent&)> filter;
  std::function<bool()> closeHandler;
  DWORD lastInput = 0;  // GetTickCount of the last stylus or key event
};

InputState& state() {
  static InputState& s = *new InputState;
  return s;
}

HWND deepestChildAt(Window& window, POINT p) {
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    Window* c = windowObject(*it);
    if (c && c->visible() && c->enabled() && rectContains(screenRect(*c), p.x, p.y))
      return deepestChildAt(*c, p);
  }
  return window.handle;
}

void queueStylus(HWND window, UINT message, WPARAM keys, POINT p) {
  Window* w = windowObject(window);
  if (!w) return;
  POINT o = clientOrigin(*w);
  // Only the low 16 bits of each coordinate travel, so the difference is taken in 64 bits.
  MSG msg{window,
          message,
          keys,
          MAKELPARAM(int64_t(p.x) - o.x, int64_t(p.y) - o.y),
          static_cast<DWORD>(deviceTime()),
          p};
  queueInput(msg);
}

void stylusDown(POINT p) {
  HWND target = windowFromPoint(p);
  Window* w = windowObject(target);
  if (!w) return;
  Window* top = topLevelOf(*w);
  if (top && top->handle != GetActiveWindow() && canActivate(*top)) activateWindow(top->handle);
  if (!windowObject(target)) return;
  state().capture = target;
  queueStylus(target, WM_LBUTTONDOWN, MK_LBUTTON, p);
}

void key(UINT message, unsigned code) {
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  Window* w = windowObject(target);
  if (!w || !w->enabled()) return;
  LPARAM flags = message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001u);
  queueInput(MSG{target, message, code, flags, static_cast<DWORD>(deviceTime()), POINT{0, 0}});
}

bool isUserInput(const InputEvent& event) {
  using Type = InputEvent::Type;
  return event.type != Type::CloseRequest && event.type != Type::Wake;
}

}  // namespace

HWND windowFromPoint(POINT p) {
  const std::vector<HWND>& list = topLevelWindows();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = windowObject(*it);
    if (!w || !isShown(*w) || !rectContains(screenRect(*w), p.x, p.y)) continue;
    return w->enabled() ? deepestChildAt(*w, p)
                        : nullptr;  // a disabled window (under a dialog) takes nothing
  }
  return nullptr;
}

void setInputFilter(std::function<bool(const InputEvent&)> filter) {
  state().filter = std::move(filter);
}

void setCloseHandler(std::function<bool()> handler) {
  state().closeHandler = std::move(handler);
}

void handleCloseRequest() {
  if (state().closeHandler && state().closeHandler()) return;
  const std::vector<HWND>& list = topLevelWindows();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = windowObject(*it);
    if (w && !w->shellOwned && !w->isChild() && w->enabled() && isShown(*w)) {
      PostMessage(*it, WM_CLOSE, 0, 0);
      return;
    }
  }
}

void handleInputEvent(const InputEvent& event) {
  if (isUserInput(event)) state().lastInput = GetTickCount();
  if (state().filter && state().filter(event)) return;
  POINT p{event.x, event.y};
  HWND capture = windowObject(state().capture) ? state().capture : nullptr;
  switch (event.type) {
    case InputEvent::Type::StylusDown:
      stylusDown(p);
      break;
    case InputEvent::Type::StylusMove:
      if (capture) queueStylus(capture, WM_MOUSEMOVE, MK_LBUTTON, p);
      break;
    case InputEvent::Type::StylusUp:
      if (capture) queueStylus(capture, WM_LBUTTONUP, 0, p);
      state().capture = nullptr;
      break;
    case InputEvent::Type::KeyDown:
      key(WM_KEYDOWN, event.key);
      break;
    case InputEvent::Type::KeyUp:
      key(WM_KEYUP, event.key);
      break;
    case InputEvent::Type::CloseRequest:
      handleCloseRequest();
      break;
    case InputEvent::Type::Wake:
      serviceRaiseRequests();
      break;
  }
}

void forgetInput(HWND window) {
  if (state().capture == window) state().capture = nullptr;
}

void resetInput() {
  state().capture = nullptr;  // the shell's hooks stay: it removes them when it stops
  state().lastInput = 0;
}

}  // namespace plat

BOOL GetLastInputInfo(PLASTINPUTINFO info) {
  if (!info || info->cbSize != sizeof(LASTINPUTINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwTime = plat::state().lastInput;
  return TRUE;
}
