/*
 * Gives each control object a window and routes that window's messages back to the object. create
 * registers the shared window class when needed, makes the window and stores the object's address
 * in its user data; CustomControlProc reads the address back and calls the matching virtual
 * handler. The link is cut from either side: destroyWindow clears the address before destroying,
 * and WM_NCDESTROY nulls the object's handle when the window goes first.
 */
#include "controls/custom_control.h"

namespace {

constexpr LPCWSTR kClassName = u"xelCustomControl";
uint32_t registeredAtom = 0;

void registerControlClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = CustomControlProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kClassName;
  registeredAtom = RegisterClass(&wc);
}

CustomControl* boundControl(HWND window) {
  return reinterpret_cast<CustomControl*>(GetWindowLong(window, GWL_USERDATA));
}

}  // namespace

CustomControl::~CustomControl() {
  destroyWindow();
}

int CustomControl::onPaint(HDC, PAINTSTRUCT*) {
  return 0;
}
int CustomControl::onStylusDown(int, int) {
  return 0;
}
int CustomControl::onStylusUp(int, int) {
  return 0;
}
int CustomControl::onStylusMove(WPARAM, int, int) {
  return 0;
}
int CustomControl::onKeyUp(WPARAM) {
  return 0;
}

void CustomControl::setRect(int left, int top, int right, int bottom) {
  x = left;
  y = top;
  width = right - left;
  height = bottom - top;
  SetWindowPos(window, HWND_TOP, left, top, width, height, 0);
}

void CustomControl::create(LPCWSTR caption, HWND parentWindow, HINSTANCE moduleInstance, int32_t controlId,
                           DWORD style) {
  parent = parentWindow;
  instance = moduleInstance;
  id = controlId;
  // A failed registration leaves the atom 0, so the next create tries again.
  if (registeredAtom == 0) registerControlClass(moduleInstance);
  window =
      CreateWindowEx(0, kClassName, caption ? caption : kClassName, style, 0, 0, width, height, parentWindow,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<uint32_t>(controlId))),
                     moduleInstance, nullptr);
  // Messages sent while CreateWindowEx runs find no address yet, so they reach no handler.
  if (window) SetWindowLong(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

uint32_t CustomControl::classAtom() {
  return registeredAtom;
}

void CustomControl::forgetClass() {
  registeredAtom = 0;
}

void CustomControl::redraw() {
  if (!window) return;
  InvalidateRect(window, nullptr, FALSE);
  // Paints before it returns, so callers must have stored the new state before they call redraw.
  UpdateWindow(window);
}

void CustomControl::destroyWindow() {
  // Derived destructors may already have called this; the base destructor's second call then ends
  // here.
  if (!window) return;
  // Unbound first, so that nothing the destruction sends reaches an object that is going away.
  SetWindowLong(window, GWL_USERDATA, 0);
  DestroyWindow(window);
  window = nullptr;
}

LRESULT CALLBACK CustomControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CustomControl* control = nullptr;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      // BeginPaint and EndPaint run even without a bound object: they validate the window, and
      // without them WM_PAINT would keep coming.
      if ((control = boundControl(window))) control->onPaint(dc, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done, so the old pixels stay until onPaint draws over them and the
      // control does not flicker.
      return 1;
    case WM_KEYUP:
      if ((control = boundControl(window))) control->onKeyUp(wParam);
      return 0;
    case WM_MOUSEMOVE:
      if ((control = boundControl(window))) control->onStylusMove(wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      if ((control = boundControl(window))) control->onStylusDown(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_LBUTTONUP:
      if ((control = boundControl(window))) control->onStylusUp(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_NCDESTROY:
      // The window goes with its parent: the object must not use the handle again.
      if ((control = boundControl(window))) control->window = nullptr;
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
