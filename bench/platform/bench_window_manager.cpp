// The window manager's hot paths at the program's scale: a main window with 30 child controls.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/window/window_manager.h"

namespace {

LRESULT CALLBACK quietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProc(window, message, wParam, lParam);
}

struct Screen {
  HWND main = nullptr;
  Screen() {
    plat::screen().resize(480, 640, 192, 192);
    WNDCLASS c{};
    c.lpfnWndProc = quietProc;
    c.lpszClassName = u"BenchWindow";
    RegisterClass(&c);
    main = CreateWindowEx(0, u"BenchWindow", u"Main", WS_VISIBLE, 0, 52, 480, 588, nullptr, nullptr, nullptr,
                          nullptr);
    for (int i = 0; i < 30; ++i)
      CreateWindowEx(0, u"BenchWindow", u"c", WS_CHILD | WS_VISIBLE, (i % 5) * 96, (i / 5) * 90, 90, 80, main,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + i)), nullptr, nullptr);
    drain();
  }
  ~Screen() { plat::resetWindowManager(); }
  static void drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
};

// A screen change: the whole main window invalidated without erase and updated at once.
void BM_RepaintScreen(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    InvalidateRect(s.main, nullptr, FALSE);
    UpdateWindow(s.main);
  }
}
BENCHMARK(BM_RepaintScreen);

void BM_PostAndDispatch(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) PostMessage(s.main, WM_USER, i, 0);
    Screen::drain();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostAndDispatch);

// A tap on a control: hit test, capture, and the two messages delivered.
void BM_Tap(benchmark::State& state) {
  Screen s;
  plat::InputEvent down{plat::InputEvent::Type::StylusDown, 300, 400, 0};
  plat::InputEvent up{plat::InputEvent::Type::StylusUp, 300, 400, 0};
  for (auto _ : state) {
    plat::handleInputEvent(down);
    plat::handleInputEvent(up);
    Screen::drain();
  }
}
BENCHMARK(BM_Tap);

}  // namespace
