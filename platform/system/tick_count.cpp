// GetTickCount: the device's clock as the system's millisecond counter.
#include "platform/device/clock.h"
#include "platform/win_system.h"

DWORD GetTickCount() {
  return static_cast<DWORD>(static_cast<uint64_t>(plat::deviceTime()));  // wraps as the device's counter does
}
