// The system's cursors. A stylus has no pointer to show, so the only visible cursor is the wait
// cursor: the display shows the host's busy cursor, and the device description says busy.
#include "platform/device/display_driver.h"
#include "platform/shell/shell.h"
#include "platform/win_resources.h"

namespace plat {
namespace {

// The system cursors' handles are their resource numbers, outside every handle table.
HCURSOR const kArrow = reinterpret_cast<HCURSOR>(uintptr_t(32512));
HCURSOR const kWait = reinterpret_cast<HCURSOR>(uintptr_t(32514));

HCURSOR current = nullptr;

}  // namespace

bool shellBusy() {
  return current == kWait;
}

}  // namespace plat

using namespace plat;

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
  if (instance) return nullptr;
  if (name == IDC_ARROW) return kArrow;
  if (name == IDC_WAIT) return kWait;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = current;
  if (cursor && cursor != kArrow && cursor != kWait) return previous;
  bool wasBusy = shellBusy();
  current = cursor;
  if (shellBusy() != wasBusy && display()) display()->setBusy(shellBusy());
  return previous;
}
