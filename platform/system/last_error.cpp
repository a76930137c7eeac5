// The last-error value. The device runs the program on one thread, so a plain variable serves.
#include "platform/win_types.h"

namespace {
DWORD lastError = 0;
}

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD error) {
  lastError = error;
}
