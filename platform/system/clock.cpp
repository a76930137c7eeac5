// The device's clock and GetTickCount.
#include "platform/system/clock.h"

#include <chrono>

#include "platform/device/display_driver.h"
#include "platform/win_system.h"

namespace plat {
namespace {

int64_t steadyMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int64_t deviceTime() {
  return display() ? display()->now() : steadyMilliseconds();
}

}  // namespace plat

DWORD GetTickCount() {
  return static_cast<DWORD>(static_cast<uint64_t>(plat::deviceTime()));  // wraps as the device's counter does
}
