// The fixture of the control tests: the shared headless device on the kiosk profile (800x480 at 96
// dots per inch, so that lengths need no scaling), top-level parent windows that record what the
// controls post to them, and the stylus sent straight to a control's window. The controls' window
// class is registered anew on each device, and the densities are asked again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/custom_control.h"
#include "controls/display_metrics.h"
#include "platform/win_gdi.h"
#include "platform/win_window.h"
#include "tests/support/device_fixture.h"

namespace controltest {

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

// Makes the controls start afresh on a new device: the class is registered again, the densities and
// the layout class are asked again.
inline void startControls() {
  CustomControl::forgetClass();
  forgetDisplayMeasures();
}

// The messages controls post to their parent, by window, in the order they arrived.
struct Arrival {
  HWND window;
  Posted posted;
};
inline std::vector<Arrival>& arrivals() {
  static std::vector<Arrival> list;
  return list;
}

inline LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message >= WM_USER) arrivals().push_back({window, {message, wParam, lParam}});
  return DefWindowProc(window, message, wParam, lParam);
}

// A visible top-level window that records what is posted to it.
inline HWND newParentWindow(LPCWSTR title) {
  WNDCLASS wc{};
  wc.lpfnWndProc = parentProc;
  wc.lpszClassName = u"ControlTestParent";
  RegisterClass(&wc);  // once per device; later calls find it
  return CreateWindowEx(0, u"ControlTestParent", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

// Handles what is queued, then answers what the window received and forgets it.
inline std::vector<Posted> postedTo(HWND window) {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  std::vector<Posted> posted;
  std::vector<Arrival>& all = arrivals();
  for (auto it = all.begin(); it != all.end();) {
    if (it->window != window) {
      ++it;
      continue;
    }
    posted.push_back(it->posted);
    it = all.erase(it);
  }
  return posted;
}

class ControlTest : public support::DeviceTest {
 protected:
  ControlTest() : DeviceTest(device::Profile::Kiosk) {
    startControls();
    arrivals().clear();
    parent = newParent(u"Parent");
  }
  void TearDown() override {
    for (HWND w : parents_) DestroyWindow(w);
    DeviceTest::TearDown();
  }

  // Another top-level window, destroyed at the end of the test.
  HWND newParent(LPCWSTR title) {
    HWND w = newParentWindow(title);
    parents_.push_back(w);
    return w;
  }
  // The stylus as the window manager delivers it: client coordinates packed as unsigned 16-bit values.
  static void stylus(HWND window, UINT message, int x, int y) {
    SendMessage(window, message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(x, y));
  }
  static void tap(HWND window, int x, int y) {
    stylus(window, WM_LBUTTONDOWN, x, y);
    stylus(window, WM_LBUTTONUP, x, y);
  }
  static void drag(HWND window, int x, int fromY, int toY) {
    stylus(window, WM_LBUTTONDOWN, x, fromY);
    stylus(window, WM_MOUSEMOVE, x, (fromY + toY) / 2);
    stylus(window, WM_LBUTTONUP, x, toY);
  }

  HWND parent = nullptr;

 private:
  std::vector<HWND> parents_;
};

// A memory context with a bitmap of its own, read back with GetPixel: what a control's paint leaves.
struct Picture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  Picture(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    previous = SelectObject(dc, bitmap);
    ReleaseDC(nullptr, screen);
  }
  ~Picture() {
    if (previous) SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  void fill(RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
  // Lets the bitmap go from the context, for the calls that take a picture; it is still deleted here.
  HBITMAP release() {
    SelectObject(dc, previous);
    previous = nullptr;
    return bitmap;
  }
};

}  // namespace controltest
