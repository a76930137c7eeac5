// GetTickCount: the display's clock when one is installed, else a steady clock from the first call.
#include <chrono>

#include "platform/system/clock.h"
#include "platform/win_system.h"

namespace plat {
namespace {

ClockSource source = nullptr;

int64_t steadyMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

void setClockSource(ClockSource clock) {
  source = clock;
}

}  // namespace plat

DWORD GetTickCount() {
  int64_t ms = plat::source ? plat::source() : plat::steadyMilliseconds();
  return static_cast<DWORD>(static_cast<uint64_t>(ms));  // wraps as the device's counter does
}
