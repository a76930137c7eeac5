// The device the control benchmarks draw on: the tests' headless device on the kiosk profile (800x480
// at 96 dots per inch), started once for the whole run.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/win_window.h"
#include "tests/support/device_fixture.h"

inline void startBenchDevice() {
  static support::Device device(device::Profile::Kiosk);
  if (device.started()) return;
  std::fprintf(stderr, "the device did not start\n");
  std::exit(1);
}

// A visible top-level window for the controls under measure; the caller destroys it.
inline HWND benchParentWindow() {
  startBenchDevice();
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"BenchParent";
  RegisterClass(&wc);  // once; later calls find it
  return CreateWindowEx(0, u"BenchParent", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}
