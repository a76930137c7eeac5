// The fixture of the control tests: a headless device at a profile, a top-level parent window that
// keeps what is posted to it, and the leak checks. The controls' window class is registered anew on
// each device, and the densities are asked again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/display_metrics.h"
#include "platform/device.h"
#include "platform/win_gdi.h"
#include "platform/win_window.h"

namespace controltest {

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

inline LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class ControlTest : public ::testing::Test {
 protected:
  // A screen of width x height at dpi dots per inch.
  void startDevice(int width, int height, int dpi) {
    device::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    std::string error;
    ASSERT_TRUE(device::start(options, error)) << error;
    before_ = device::liveObjects();
    AppState::controlClassAtom = 0;
    AppState::resolutionClass = ResolutionClass(width, height);
    forgetDisplayDensity();
    WNDCLASS wc{};
    wc.lpfnWndProc = parentProc;
    wc.lpszClassName = u"ControlTestParent";
    RegisterClass(&wc);
    parent = newParent(u"Parent");
  }
  void SetUp() override { startDevice(480, 640, 96); }
  void TearDown() override {
    for (HWND w : parents_) DestroyWindow(w);
    device::LiveObjects live = device::liveObjects();
    EXPECT_EQ(live.windows, before_.windows) << "windows left";
    EXPECT_EQ(live.gdiObjects, before_.gdiObjects) << "bitmaps, pens, brushes or fonts left";
    EXPECT_EQ(live.deviceContexts, before_.deviceContexts) << "device contexts left";
    device::stop();
    forgetDisplayDensity();
    AppState::controlClassAtom = 0;
  }

  // Another top-level window, destroyed at the end of the test.
  HWND newParent(LPCWSTR title) {
    HWND w = CreateWindowEx(0, u"ControlTestParent", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    parents_.push_back(w);
    return w;
  }
  // What was posted to the window, in order, taken out of the queue.
  static std::vector<Posted> postedTo(HWND window) {
    std::vector<Posted> posted;
    MSG m;
    while (PeekMessage(&m, window, 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT)
        DispatchMessage(&m);  // stays queued until painted
      else
        posted.push_back({m.message, m.wParam, m.lParam});
    }
    return posted;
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
  device::LiveObjects before_;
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
  // The bitmap alone, for the calls that take a picture (the dc lets it go).
  HBITMAP release() {
    SelectObject(dc, previous);
    previous = nullptr;
    return bitmap;
  }
};

}  // namespace controltest
