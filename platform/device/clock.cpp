// The device's clock.
#include "platform/device/clock.h"

#include <chrono>

#include "platform/device/display_driver.h"

namespace plat {
namespace {

int64_t steadyMilliseconds() {
  // Initialised once, by the first call, so counting starts near 0.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int64_t deviceTime() {
  // Installing or removing a display switches clocks, so times from before and after are not
  // comparable.
  return display() ? display()->now() : steadyMilliseconds();
}

}  // namespace plat
