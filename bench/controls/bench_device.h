// The device the control benchmarks draw on: headless, on the kiosk profile (800x480 at 96 dots per
// inch), started once for the whole run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device.h"
#include "platform/win_window.h"

inline void startBenchDevice() {
  static const bool started = [] {
    device::Options options;
    device::setProfile(options, device::Profile::Kiosk);
    options.headless = true;
    std::string error;
    if (!device::start(options, error)) {
      std::fprintf(stderr, "the device did not start: %s\n", error.c_str());
      std::exit(1);
    }
    return true;
  }();
  (void)started;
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
