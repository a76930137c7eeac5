// The device's kiosk operation: whether it runs as a kiosk and its idle time, for GetKioskInfo.
#include "platform/system/kiosk.h"

#include "platform/win_system.h"

namespace plat {
namespace {

struct Kiosk {
  bool on = false;
  int idleSeconds = 0;
};

Kiosk& kiosk() {
  static Kiosk k;
  return k;
}

}  // namespace

void setKioskMode(bool on, int idleSeconds) {
  kiosk() = Kiosk{on, on ? idleSeconds : 0};
}

}  // namespace plat

BOOL GetKioskInfo(PKIOSKINFO info) {
  if (!info || info->cbSize != sizeof(KIOSKINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->fKiosk = plat::kiosk().on ? TRUE : FALSE;
  info->dwIdleSeconds = static_cast<DWORD>(plat::kiosk().idleSeconds);
  return TRUE;
}
