// The device the control benchmarks draw on: headless, on the kiosk profile (800x480 at 96 dots per
// inch), started once for the whole run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/display_metrics.h"
#include "platform/device.h"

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
    AppState::resolutionClass = ResolutionClass(800, 480);
    return true;
  }();
  (void)started;
}
